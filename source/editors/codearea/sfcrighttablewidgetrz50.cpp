/*
 * Runs a ladder-grid editor on top of a read-only text widget: mouse and key handlers choose a
 * cell in m_model, editing methods change the model, and paintEvent() draws it. Structural edits
 * build an undo command from snapshots and pass through trial(), while edits made in place change
 * the grid first and pass through pushGridEdit(). One operand box and one note line serve all
 * cells, and both work on m_editedElement, so methods that change the grid hide them first. The
 * current row may equal the row count, meaning the place below the last row, where a cell lookup
 * is treated as possibly null. The grey frame mirrors the model's unconverted flag, which edits
 * set and a load or successful conversion clears.
 */
#include "sfcrighttablewidgetrz50.h"

#include "addmotioncontrolinsdlg.h"
#include "codeareacommands.h"
#include "codeareapainter.h"
#include "editmenuhooks.h"
#include "globalstate.h"
#include "inputwidgets.h"
#include "insdialogs.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "ladderhost.h"
#include "outputdock.h"
#include "plc.h"
#include "typedinstruction.h"
#include "userinteraction.h"
#include "writeregdlg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QUndoStack>
#include <algorithm>

namespace {

// The selector matches by object name, so both frame sheets apply only while the widget is called
// CodeFrame, the name the constructor and setFrameGrey() give it.
const QString kWhiteFrame = QStringLiteral(
    "QTextEdit#CodeFrame{background-color:rgb(255,255,255);border-left: 2px solid black;"
    "border-right: none;border-top: none;border-bottom: none}");
const QString kGreyFrame = QStringLiteral(
    "QTextEdit#CodeFrame{background-color:rgb(220,220,220);border-left: 2px solid black;"
    "border-right: none;border-top: none;border-bottom: none}");
const int kRowHeight = CodeAreaModel::kRowHeight;
// The longest element note typed in the note line.
constexpr int kTypedNoteLength = 20;

// Read once, in the constructor. An area that already exists keeps its own m_editMenu until
// setEditMenuHooks() replaces it.
EditMenuHooks *g_defaultEditMenu = nullptr;

} // namespace

void SFCRightTableWidgetRZ50::setDefaultEditMenu(EditMenuHooks *hooks)
{
    g_defaultEditMenu = hooks;
}

SFCRightTableWidgetRZ50::SFCRightTableWidgetRZ50(QWidget *parent)
    : QTextEdit(parent)
    , m_editMenu(g_defaultEditMenu)
{
    int rowHeight = 0;
    // The host's row height is taken but not used: rows have the fixed height kRowHeight, because
    // text lines and pins sit at fixed pixel offsets inside them.
    ladderEditorHost::current().cellSize(m_cellWidth, rowHeight);
    // A host width below 40 is raised, so 25 becomes 40. setCellWidth() itself accepts anything
    // from 1 up.
    m_cellWidth = std::max(40, m_cellWidth);
    ladderEditorHost::current().programFonts(m_operandFont, m_operandFontSize, m_noteFont,
                                             m_noteFontSize);
    setReadOnly(true);
    // The widget is sized to hold the whole grid, so scrolling is left to the surrounding scroll
    // area that ensureCurrentCellVisible() moves.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::ClickFocus);
    setObjectName(QStringLiteral("CodeFrame"));
    setStyleSheet(kWhiteFrame);

    // Both editors are children of the viewport, so they are placed in the same pixel coordinates
    // the mouse handlers and the painting use.
    m_operandBox = new QComboBox(viewport());
    m_operandBox->setEditable(true);
    m_operandBox->setStyleSheet(QStringLiteral(
        "QComboBox{border: 1px solid blue; padding-bottom: 0; padding-top: 0; padding-left: 1}"));
    m_operandBox->hide();
    m_operandBox->installEventFilter(this);
    m_noteEdit = new QLineEdit(viewport());
    m_noteEdit->setStyleSheet(
        QStringLiteral("QLineEdit{border: 1px solid green; color: darkgreen}"));
    m_noteEdit->setMaxLength(kTypedNoteLength);
    m_noteEdit->hide();
    m_noteEdit->installEventFilter(this);
    // Enter and loss of focus raise this signal and also reach eventFilter(), which calls the same
    // slot. The text comparison in noteEditDown() keeps the repeated call from making a second
    // change.
    connect(m_noteEdit, &QLineEdit::editingFinished, this, &SFCRightTableWidgetRZ50::noteEditDown);

    m_undoStack = new QUndoStack(this);
    connect(m_undoStack, &QUndoStack::canUndoChanged, this,
            &SFCRightTableWidgetRZ50::onCanUndoSlot);
    connect(m_undoStack, &QUndoStack::canRedoChanged, this,
            &SFCRightTableWidgetRZ50::onCanRedoSlot);
    m_monitorTimer = new QTimer(this);
    connect(m_monitorTimer, &QTimer::timeout, this, &SFCRightTableWidgetRZ50::onMonitorTimtOut);
    // This must come after both editors are made, because it sets their sizes before fitting the
    // widget to the grid.
    setCellWidth(m_cellWidth);
}

// The stack is a child object, so left alone it would be deleted by the base class destructor,
// when m_model has already been destroyed.
SFCRightTableWidgetRZ50::~SFCRightTableWidgetRZ50()
{
    // The commands refer to the grid; they go first.
    m_undoStack->clear();
}

// ---- geometry, frame and refresh

void SFCRightTableWidgetRZ50::setCellWidth(int width)
{
    // The width is a divisor wherever a pixel is turned into a column, so it must not become zero.
    m_cellWidth = std::max(1, width);
    m_operandBox->setFixedSize(m_cellWidth, 18);
    m_noteEdit->setFixedSize(m_cellWidth, 18);
    fitSize();
}

void SFCRightTableWidgetRZ50::setFonts(const QString &operandFamily, int operandSize,
                                       const QString &noteFamily, int noteSize)
{
    m_operandFont = operandFamily;
    m_operandFontSize = operandSize;
    m_noteFont = noteFamily;
    m_noteFontSize = noteSize;
    viewport()->update();
}

void SFCRightTableWidgetRZ50::setMinimumFixedHeight(int height)
{
    // Despite the name, this fixes the height at the given value, or at 36 if that is larger. A
    // later refresh() goes back to the grid's own height unless the value happens to be one of the
    // two it accepts.
    setFixedHeight(std::max(36, height));
}

void SFCRightTableWidgetRZ50::fitSize()
{
    // With 32 columns of 90 pixels and 3 rows of 72 this gives 2881 by 217, the grid plus one
    // extra pixel each way.
    setFixedSize(CodeAreaModel::kColumns * m_cellWidth + 1, m_model.rowCount() * kRowHeight + 1);
}

void SFCRightTableWidgetRZ50::setFrameGrey(bool grey)
{
    // The flag is set before the early return, because the sheet can already be right while the
    // model's flag is not. The return then spares Qt from applying the same style again.
    m_model.setUnconverted(grey);
    const QString sheet = grey ? kGreyFrame : kWhiteFrame;
    if (styleSheet() == sheet)
        return;
    setObjectName(QStringLiteral("CodeFrame"));
    setStyleSheet(sheet);
}

void SFCRightTableWidgetRZ50::refresh()
{
    // Two heights count as right: the exact grid, and the grid plus 36 more pixels that showCell()
    // and convertToLines() leave below the last row. For 3 rows these are 217 and 253; accepting
    // just the first would remove that strip at the next refresh.
    if (height() != m_model.rowCount() * kRowHeight + 1 &&
        height() != m_model.rowCount() * kRowHeight + 37)
        fitSize();
    // The flag can be set on the model alone, as a failed convertToLines() does, so the frame's
    // colour is brought into line here.
    if (m_model.isUnconverted())
        setFrameGrey(true);
    viewport()->update();
}

void SFCRightTableWidgetRZ50::gotoCell(int row, int column)
{
    m_model.clearSelection();
    m_model.setCurrentCell(row, column);
    ensureCurrentCellVisible();
    setFocus();
    showPosition();
    viewport()->update();
}

void SFCRightTableWidgetRZ50::showPosition()
{
    // Cells count from zero inside the grid but from one in the display, so row 0, column 0 is
    // shown as 1, 1.
    showEditPosition(m_model.currentRow() + 1, m_model.currentColumn() + 1, 0, 0);
}

void SFCRightTableWidgetRZ50::reportErrors(const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    QWidget *top = window();
    // The dock is looked up under the top-level window at each report, so no pointer to it has to
    // be kept valid. With no dock found, the lines are dropped.
    OutputDock *dock = top ? top->findChild<OutputDock *>() : nullptr;
    if (dock)
        dock->appendErrors(lines);
}

void SFCRightTableWidgetRZ50::reportCrossReferences()
{
    QString title;
    // Climbs to the nearest enclosing MDI window. An area outside such a window reports its uses
    // under an empty title.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow *>(w)) {
            title = w->windowTitle();
            break;
        }
    feedCrossReference(title, m_model.crossReferences());
}

bool SFCRightTableWidgetRZ50::showRefusal()
{
    const CodeAreaModel::Refusal r = m_model.lastRefusal();
    // The refusal is copied and cleared before the box opens, so one refusal is shown once even if
    // this is called again.
    m_model.clearRefusal();
    if (r.text.isEmpty())
        return false;
    tv::ui::information(this, r.title, r.text);
    return true;
}

void SFCRightTableWidgetRZ50::hideEditors()
{
    m_operandBox->hide();
    m_noteEdit->hide();
    // Cleared last on purpose. If the operand box has the focus, hiding it makes Qt move the focus
    // away, and the FocusOut branch of eventFilter() still needs the element to store the typed
    // text.
    m_editedElement = nullptr;
}

void SFCRightTableWidgetRZ50::ensureCurrentCellVisible()
{
    if (!m_scrollArea)
        return;
    // The first and last columns scroll fully to the ends; the others move the view just far
    // enough. With a width of 90, column 5 in a 400 pixel view at position 0 ends at 540, so the
    // view moves to 140.
    const int w = m_cellWidth, C = m_model.currentColumn(), R = m_model.currentRow();
    QScrollBar *h = m_scrollArea->horizontalScrollBar();
    if (C == 0)
        h->setValue(0);
    else if (C == CodeAreaModel::kColumns - 1)
        h->setValue(h->maximum());
    else if (C * w < h->value())
        h->setValue(C * w);
    else if ((C + 1) * w >= h->value() + h->pageStep())
        h->setValue((C + 1) * w - h->pageStep());
    QScrollBar *v = m_scrollArea->verticalScrollBar();
    const int y = R * kRowHeight;
    // The lower edge is tested first. Row 4 ends at pixel 360, so a 300 pixel view at position 0
    // moves to 60. A row above the view is brought to its top edge.
    if (y + kRowHeight >= v->value() + v->pageStep())
        v->setValue(y + kRowHeight - v->pageStep());
    else if (y <= v->value())
        v->setValue(y);
}

// ---- loading and conversion

void SFCRightTableWidgetRZ50::showCell(int kind, int number, QStringList *lines,
                                       bool refreshMonitor)
{
    // The editors go before the load, because m_editedElement points into the grid that is about
    // to be replaced.
    hideEditors();
    m_model.clearSelection();
    if (refreshMonitor && m_monitorTimer->isActive())
        m_monitorTimer->stop();
    const int rowsBefore = m_model.rowCount();
    QStringList errors;
    if (!m_model.showCell(kind, number, lines, errors))
        reportErrors(errors);
    // A changed row count sets the grid height plus 37, for example 253 for 3 rows. With an
    // unchanged count the present height stays, whichever of the two forms it has.
    if (m_model.rowCount() != rowsBefore)
        setFixedHeight(m_model.rowCount() * kRowHeight + 37);
    // Emitted after the load, so that a receiver asking for getMonitorList() finds the elements of
    // the new cell and not those of the old one.
    if (refreshMonitor && ::isMonitoring())
        emit updateMonitorAddr();
    // A freshly loaded grid counts as converted, even when the load has reported errors.
    setFrameGrey(false);
    viewport()->update();
}

bool SFCRightTableWidgetRZ50::convertToLines()
{
    m_model.clearSelection();
    hideEditors();
    QStringList functionBlocks, subroutines, errors;
    getFunctionBlockNames(functionBlocks);
    getSubroutineNames(subroutines);
    const int rowsBefore = m_model.rowCount();
    // On failure the grid keeps its unconverted mark and the undo steps stay, so the user can
    // correct the network or step back. On success the errors list is still reported, as it may
    // hold lines too.
    if (!m_model.convertToLines(errors, functionBlocks, subroutines)) {
        reportErrors(errors);
        m_model.setUnconverted(true);
        return false;
    }
    reportErrors(errors);
    if (m_model.rowCount() != rowsBefore) {
        setFixedHeight(m_model.rowCount() * kRowHeight + 37);
        // The cursor may stand one row below the grid but no further. If it was on row 5 and 3
        // rows remain after conversion, it is put on row 3.
        if (m_model.currentRow() > m_model.rowCount())
            m_model.setCurrentCell(m_model.rowCount(), m_model.currentColumn());
        showPosition();
    }
    if (m_model.linesWritten())
        reportCrossReferences();
    // The steps hold snapshots of the grid as it was before conversion, so a successful conversion
    // is a point that undo does not cross.
    m_undoStack->clear();
    setFrameGrey(false);
    viewport()->update();
    return true;
}

// ---- grid operations

void SFCRightTableWidgetRZ50::clearAll()
{
    // This empties the grid directly and puts no step on the undo stack.
    hideEditors();
    m_model.clearAll();
    setFrameGrey(true);
}

// A bare grid step: it neither pushes an undo command nor turns the frame grey, which
// deleteAtCursor() does. Those parts are up to the caller.
void SFCRightTableWidgetRZ50::deleteElement(int row, int column)
{
    hideEditors();
    m_model.deleteElement(row, column);
    viewport()->update();
}

void SFCRightTableWidgetRZ50::deleteAtCursor()
{
    hideEditors();
    m_model.deleteAtCursor();
    setFrameGrey(true);
    viewport()->update();
}

void SFCRightTableWidgetRZ50::removeVerticalLinkBelow(int row, int column)
{
    // The last row has no row below it to be linked with, so nothing happens there.
    if (row >= m_model.rowCount() - 1)
        return;
    hideEditors();
    // The model may move the cursor while it removes the link, so the row is compared afterwards
    // and the position display follows.
    const int before = m_model.currentRow();
    m_model.removeVerticalLinkBelow(row, column);
    if (m_model.currentRow() != before)
        showPosition();
    ensureCurrentCellVisible();
}

void SFCRightTableWidgetRZ50::insertRowAt(int row)
{
    hideEditors();
    m_model.insertRowAt(row);
    fitSize();
}

void SFCRightTableWidgetRZ50::appendRow()
{
    m_model.appendRow();
    fitSize();
}

void SFCRightTableWidgetRZ50::insertRows(int index, int count)
{
    m_model.insertRows(index, count);
    fitSize();
}

void SFCRightTableWidgetRZ50::removeRows(int row, int count)
{
    // A row equal to the row count is a legal cursor position but not a row of the grid, so it is
    // refused here along with negative ones.
    if (row < 0 || row >= m_model.rowCount())
        return;
    hideEditors();
    const int before = m_model.currentRow();
    m_model.removeRows(row, count);
    if (m_model.currentRow() != before)
        showPosition();
    fitSize();
}

void SFCRightTableWidgetRZ50::backspace()
{
    hideEditors();
    SFCCodeCellSnapshots before;
    m_model.snapshotGrid(before);
    // The cell is read before the edit, because the edit itself can move the cursor. The undo
    // command thus keeps the cell where the edit began.
    const int row = m_model.currentRow(), column = m_model.currentColumn();
    m_model.backspace();
    pushGridEdit(before, row, column);
    setFrameGrey(true);
    showPosition();
    viewport()->update();
}

void SFCRightTableWidgetRZ50::pushGridEdit(const SFCCodeCellSnapshots &before, int row, int column)
{
    SFCCodeCellSnapshots after;
    m_model.snapshotGrid(after);
    // Equal snapshots push nothing, since a push would discard the redo steps. QUndoStack calls
    // redo() on every pushed command, and this command starts with its done flag set because the
    // edit is already on the grid.
    if (after != before)
        m_undoStack->push(new SFCGridEditCommand(this, before, after, row, column));
}

void SFCRightTableWidgetRZ50::undo()
{
    // Undo and redo write to the grid, so no editor may stay open on one of its elements
    // meanwhile.
    hideEditors();
    m_undoStack->undo();
}

void SFCRightTableWidgetRZ50::redo()
{
    hideEditors();
    m_undoStack->redo();
}

void SFCRightTableWidgetRZ50::onCanUndoSlot(bool canUndo)
{
    // The Edit menu is shared between editors, so an area that is not in use must not change the
    // state of its entries.
    if (m_editMenu && tv::editorInUse(this))
        m_editMenu->setUndoEnabled(canUndo);
    setProjectModified();
}

void SFCRightTableWidgetRZ50::onCanRedoSlot(bool canRedo)
{
    if (m_editMenu && tv::editorInUse(this))
        m_editMenu->setRedoEnabled(canRedo);
}

// ---- editing commands

template <class Command>
bool SFCRightTableWidgetRZ50::trial(Command *command)
{
    // The edit is tried on the grid and pushed only when it changed the grid: an edit
    // that did nothing leaves the stack, its redo steps included, as it was.
    hideEditors();
    const bool wasGrey = m_model.isUnconverted();
    SFCCodeCellSnapshots before, after;
    m_model.snapshotGrid(before);
    // The command runs once for comparison and is then taken back, because push() calls redo()
    // itself. Without the undo() in between, the operation would be applied twice, for example
    // inserting two rows instead of one.
    command->redo();
    m_model.snapshotGrid(after);
    command->undo();
    if (before == after) {
        // A command that was not pushed still belongs to this method. Once pushed it belongs to
        // the stack, and callers must not use their pointer in either case.
        delete command;
        // The trial run can pass through operations that turn the frame grey, so the colour from
        // before is restored when nothing has changed.
        setFrameGrey(wasGrey);
        viewport()->update();
        return false;
    }
    m_undoStack->push(command);
    setFrameGrey(true);
    return true;
}

instructionBaseClass *
SFCRightTableWidgetRZ50::placeInstruction(const instructionDefinition *definition,
                                          const QStringList *operands)
{
    setFocus(Qt::OtherFocusReason);
    hideEditors();
    // A refusal left from an earlier call would otherwise be shown as if this placement had caused
    // it.
    m_model.clearRefusal();
    instructionBaseClass *e = m_model.placeInstruction(definition, operands);
    showRefusal();
    fitSize();
    // A null result means nothing was placed: any refusal has been shown by now, and the frame
    // keeps its colour.
    if (!e)
        return nullptr;
    showPosition();
    ensureCurrentCellVisible();
    setFrameGrey(true);
    viewport()->update();
    return e;
}

bool SFCRightTableWidgetRZ50::insertInstruction(int typeCode, bool sfcRules)
{
    m_model.clearSelection();
    insModule *ins = insModule::instance();
    // Function-block calls (120) are not inserted from the tools here.
    if (!ins || typeCode == 120)
        return false;
    QStringList operands;
    bool fromDialog = false;
    if (typeCode == -100) {
        // The motion-control instruction is picked, with its operands, in its dialog.
        addMotionControlInsDlg dlg(300, this);
        if (tv::ui::execDialog(&dlg) != QDialog::Accepted)
            return false;
        // The dialog hands back both the picked type code and its operands, so the definition must
        // be looked up after this call and not before it.
        dlg.getInstruction(typeCode, operands);
        fromDialog = true;
    }
    const instructionDefinition *def = ins->definitionByType(typeCode);
    if (!def)
        return false;
    // Operands chosen in the dialog are kept. The defaults fill in just when this instruction is
    // asked for directly by its type code.
    if (!fromDialog && def->mnemonic() == QLatin1String("MC_AxisConfig"))
        operands = CodeAreaModel::axisConfigDefaults();
    if (sfcRules) {
        // The SFC rules are checked before any command exists, so a refused instruction leaves
        // both the grid and the undo stack untouched.
        const QString refusal =
            CodeAreaModel::sfcToolRefusal(m_model.cellKind(), typeCode, operands, def);
        if (!refusal.isEmpty()) {
            tv::ui::information(this, tr("Input Instruction Error"), refusal);
            return false;
        }
    }
    SFCCodeCellSnapshots target, grid;
    m_model.appendCellSnapshot(m_model.currentRow(), m_model.currentColumn(), target);
    // The target starts as a snapshot of the current cell and then has its type and operands
    // overwritten. That is how the command learns both where to insert and what.
    target.first().typeCode = typeCode;
    target.first().operands = operands;
    m_model.snapshotGrid(grid);
    trial(new SFCInsertInsUndoCommand(target, this, grid));
    // True means that the insertion was tried. A trial that left the grid unchanged gives true as
    // well.
    return true;
}

void SFCRightTableWidgetRZ50::editInstructionText(const QString &initialText, bool replace)
{
    if (isOnlineOrSimulating())
        return;
    const int R = m_model.currentRow(), C = m_model.currentColumn();
    const codeAreaCell *cell = m_model.cellAt(R, C);
    QString text = initialText;
    // Replacing needs an element. On an empty cell the call turns into an insertion with a blank
    // line, which lets a double click use the same call for both cases.
    if (replace) {
        if (cell && cell->element()) {
            // Without a typed text the element's own line is edited.
            if (text.isEmpty())
                text = cell->element()->getILText().replace(QLatin1Char('\t'), QLatin1Char(' '));
        } else {
            replace = false;
            text.clear();
        }
    }
    editInsRZ50Dlg dlg(text, this);
    const int kind = m_model.cellKind();
    dlg.setSfcMode(kind == 3 ? 2 : (kind == 17 ? 0 : 1));
    // The dialog opens over the cell being edited. With a width of 90, row 2 and column 3 give an
    // offset of 270 by 144 from the widget's corner.
    dlg.move(mapToGlobal(QPoint(0, 0)) + QPoint(C * m_cellWidth, R * kRowHeight));
    if (tv::ui::execTypedDialog(&dlg) != QDialog::Accepted)
        return;
    QStringList operands;
    const instructionDefinition *def = CodeAreaModel::parseInstructionLine(dlg.text(), operands);
    // A line that does not parse gives no definition, and the edit ends without touching the grid.
    if (!def)
        return;
    if (replace) {
        m_model.clearRefusal();
        // The position is checked before the command is built, so a refused replacement shows its
        // message and never reaches the trial.
        if (!m_model.checkInsertPosition(R, C, def)) {
            showRefusal();
            return;
        }
        // A replacement by the same instruction changes nothing: no undo step, the redo
        // steps kept.
        trial(new SFCReplaceCommand(R, C, this, def->typeCode(), operands));
    } else {
        SFCCodeCellSnapshots target, grid;
        m_model.appendCellSnapshot(R, C, target);
        target.first().typeCode = def->typeCode();
        target.first().operands = operands;
        m_model.snapshotGrid(grid);
        trial(new SFCInsertInsUndoCommand(target, this, grid));
    }
}

// Draws the line at once, without an undo step of its own. insertLeftVerticalLineCommand() is the
// way that can be undone.
bool SFCRightTableWidgetRZ50::insertLeftVerticalLine()
{
    hideEditors();
    m_model.clearRefusal();
    const bool done = m_model.insertLeftVerticalLine();
    showRefusal();
    fitSize();
    if (!done)
        return false;
    showPosition();
    ensureCurrentCellVisible();
    setFrameGrey(true);
    viewport()->update();
    return true;
}

bool SFCRightTableWidgetRZ50::insertLeftVerticalLineCommand()
{
    SFCCodeCellSnapshots target, grid;
    m_model.appendCellSnapshot(m_model.currentRow(), m_model.currentColumn(), target);
    m_model.snapshotGrid(grid);
    return trial(new SFCInsertLetfVerLineCommand(target, this, grid));
}

void SFCRightTableWidgetRZ50::deleteLeftVerticalLine()
{
    // Without a block the current cell alone is examined. Below the last row its lookup may give
    // null, which counts as having no line.
    QList<CodeAreaPoint> points = m_model.selection();
    if (!m_model.hasBlock())
        points = {CodeAreaPoint(m_model.currentRow(), m_model.currentColumn())};
    bool any = false;
    for (const CodeAreaPoint &p : points) {
        const codeAreaCell *cell = m_model.cellAt(p.first, p.second);
        // Only the link bit of value 2 matters here: links of 3 pass the test, links of 1 do not.
        // If no examined cell has it, no command is made.
        any = any || (cell && (cell->links() & 2));
    }
    if (!any)
        return;
    SFCCodeCellSnapshots targets, grid;
    m_model.selectionSnapshots(targets);
    m_model.snapshotGrid(grid);
    trial(new SFCDelLetfVerLineCommand(targets, this, grid));
}

void SFCRightTableWidgetRZ50::insertRow()
{
    SFCCodeCellSnapshots target, grid;
    m_model.appendCellSnapshot(m_model.currentRow(), m_model.currentColumn(), target);
    m_model.snapshotGrid(grid);
    trial(new SFCInsertRowUndoCommand(target, this, grid));
}

void SFCRightTableWidgetRZ50::deleteRows()
{
    QList<int> rows;
    if (m_model.hasBlock()) {
        // The selection lists cells, so a row appears once for each selected column. A block of 2
        // rows by 3 columns has 6 entries but yields 2 rows.
        for (const CodeAreaPoint &p : m_model.selection())
            if (!rows.contains(p.first))
                rows << p.first;
    } else {
        rows << m_model.currentRow();
    }
    // With the cursor below the last row there is nothing to delete.
    if (rows.first() >= m_model.rowCount())
        return;
    SFCCodeCellSnapshots grid;
    m_model.snapshotGrid(grid);
    trial(new SFCDelRowUndoCommand(m_model.currentColumn(), rows, this, grid));
}

void SFCRightTableWidgetRZ50::deleteSelection()
{
    SFCCodeCellSnapshots targets, grid;
    m_model.selectionSnapshots(targets);
    m_model.snapshotGrid(grid);
    if (targets.isEmpty())
        return;
    trial(new SFCDelUndoCommand(targets, this, grid));
}

void SFCRightTableWidgetRZ50::copySelection(const SFCCodeCellSnapshots &records)
{
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(codeAreaClipboard::kMimeType),
                  codeAreaClipboard::encode(records));
    // Notes travel in a clipboard format of their own. Each record adds one entry, empty for a
    // cell without an element, so that readClipboard() can match notes to cells by index.
    QStringList notes;
    for (const SFCCodeCellSnapshot &r : records)
        notes << (r.hasElement ? r.note : QString());
    mime->setData(QString::fromLatin1(codeAreaClipboard::kNotesMimeType),
                  codeAreaClipboard::encodeNotes(notes));
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    // The clipboard takes ownership of the mime object, so it is not deleted here.
    clipboard->setMimeData(mime);
}

void SFCRightTableWidgetRZ50::copy()
{
    SFCCodeCellSnapshots records;
    m_model.selectionSnapshots(records);
    copySelection(records);
}

void SFCRightTableWidgetRZ50::cut()
{
    // The copy is taken before the deletion, while the cells still hold their contents.
    copy();
    hideEditors();
    SFCCodeCellSnapshots before;
    m_model.snapshotGrid(before);
    // The loop below moves the cursor from cell to cell, so the starting cell is kept for the undo
    // step.
    const int row = m_model.currentRow(), column = m_model.currentColumn();
    QList<CodeAreaPoint> points = m_model.selection();
    if (!m_model.hasBlock())
        points = {CodeAreaPoint(row, column)};
    // Deletion works at the cursor, so each point is made current first. The single pushGridEdit()
    // after the loop makes the whole block one undo step.
    for (const CodeAreaPoint &p : points) {
        m_model.setCurrentCell(p.first, p.second);
        m_model.deleteAtCursor();
    }
    pushGridEdit(before, row, column);
    setFrameGrey(true);
    viewport()->update();
}

void SFCRightTableWidgetRZ50::readClipboard(SFCCodeCellSnapshots &records) const
{
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    const QString format = QString::fromLatin1(codeAreaClipboard::kMimeType);
    if (!mime || !mime->hasFormat(format))
        return;
    // Decoding goes into a local list, so the caller's records are unchanged when the clipboard
    // holds another format or cannot be decoded.
    SFCCodeCellSnapshots read;
    if (!codeAreaClipboard::decode(mime->data(format), read))
        return;
    QStringList notes;
    // Notes are optional: if they do not decode for this number of records, the cells are still
    // pasted without them. The index into the notes relies on that matching count.
    if (codeAreaClipboard::decodeNotes(
            mime->data(QString::fromLatin1(codeAreaClipboard::kNotesMimeType)), read.size(), notes))
        for (int i = 0; i < read.size(); ++i)
            if (read.at(i).hasElement)
                read[i].note = notes.at(i);
    records << read;
}

void SFCRightTableWidgetRZ50::paste()
{
    SFCCodeCellSnapshots records;
    readClipboard(records);
    if (records.isEmpty())
        return;
    QList<int> codes;
    for (const SFCCodeCellSnapshot &r : qAsConst(records))
        if (r.hasElement)
            codes << r.typeCode;
    // One unknown instruction type refuses the whole paste before the grid is touched, so a block
    // is not pasted in part. A negative answer means that all types are known.
    const int unknown = codeAreaClipboard::firstUnknownType(codes);
    if (unknown >= 0) {
        tv::ui::information(this, tr("Tip"), codeAreaClipboard::unknownTypeText(unknown));
        return;
    }
    // Moves the records from where they were copied to the cursor. If that fails, nothing is
    // pasted.
    if (!codeAreaClipboard::relocate(records, m_model.currentRow(), m_model.currentColumn()))
        return;
    SFCCodeCellSnapshots grid;
    m_model.snapshotGrid(grid);
    trial(new SFCPasteUndoCommand(records, this, grid));
}

// ---- operand and note editors

void SFCRightTableWidgetRZ50::openOperandEditor(instructionBaseClass *element, int operand, int x,
                                                int y, bool formatted)
{
    if (!element)
        return;
    m_operandBox->clear();
    m_operandBox->move(x + 1, y);
    // The position is kept because closeOperandEditor() turns it back into a cell, and
    // moveOperandEditor() counts from it for two-operand elements.
    m_editorX = x;
    m_editorY = y;
    // The formatted form asks the element for its display text, the other takes the stored
    // operand. An index past the stored operands gives an empty text and not an error.
    const QString text =
        formatted ? element->getOperand(operand) : element->operands().value(operand);
    m_operandBox->lineEdit()->setText(text);
    m_operandBox->setFocus(Qt::OtherFocusReason);
    m_operandBox->show();
    m_operandBox->lineEdit()->selectAll();
    // Set after the focus change, so that an editor losing the focus in it still works on its own
    // element.
    m_editedElement = element;
    m_editedOperand = operand;
    // Motion instructions offer the motion-control symbols of the operand's pin.
    const int code = element->typeCode();
    const instructionDefinition *def = element->definition();
    if (code < 2000 || code > 2099 || !def)
        return;
    QStringList names, values;
    ladderEditorHost::current().motionSymbols(def->operandHelp(operand), names, values);
    if (names.isEmpty())
        return;
    m_operandBox->addItems(names);
    // The two lists run in parallel: the stored operand is sought among the values and the name at
    // the same index is selected. A match at 2 selects the third name; no match selects the first.
    const int at = values.indexOf(element->operands().value(operand));
    m_operandBox->setCurrentIndex(at >= 0 && at < names.size() ? at : 0);
    m_operandBox->showPopup();
}

void SFCRightTableWidgetRZ50::applyOperandEdit()
{
    instructionBaseClass *e = m_editedElement;
    if (!e)
        return;
    QString text = m_operandBox->currentText();
    // A blank entry is stored as a placeholder, so clearing the box does not leave the operand
    // empty.
    if (text.trimmed().isEmpty())
        text = QStringLiteral("????");
    if (CodeAreaModel::operandRefused(m_model.cellKind(), e, m_editedOperand, text)) {
        tv::ui::information(
            this, tr("Input Instruction Error"),
            tr("Error of instruction input format. \nAn unusable instruction of SFC Step."));
        return;
    }
    const QStringList ops = e->operands();
    // A difference in letter case alone does not mark the grid as unconverted here, though the
    // text is still handed to the element below.
    if (m_editedOperand < ops.size() &&
        text.compare(ops.at(m_editedOperand), Qt::CaseInsensitive) != 0)
        setFrameGrey(true);
    if (m_editedOperand < ops.size()) {
        // Snapshots around the change let pushGridEdit() decide whether there is a step to record.
        // Entering the same operand again adds none.
        SFCCodeCellSnapshots before;
        m_model.snapshotGrid(before);
        e->setOperand(m_editedOperand, text);
        pushGridEdit(before, m_model.currentRow(), m_model.currentColumn());
    }
    setProjectModified();
}

void SFCRightTableWidgetRZ50::regEditDown()
{
    if (!m_editedElement)
        return;
    applyOperandEdit();
    // With the element cleared, a later loss of focus finds nothing more to apply.
    m_editedElement = nullptr;
}

void SFCRightTableWidgetRZ50::noteEditDown()
{
    // Both editors share m_editedElement, so the visible note line is the sign that the pointer
    // belongs to a note edit. Otherwise an old note text could be written to an element whose
    // operand is being edited.
    if (m_editedElement && m_noteEdit->isVisible()) {
        if (m_editedElement->comment() == m_noteEdit->text())
            return;
        setFrameGrey(true);
        SFCCodeCellSnapshots before;
        m_model.snapshotGrid(before);
        m_editedElement->setComment(m_noteEdit->text());
        pushGridEdit(before, m_model.currentRow(), m_model.currentColumn());
    }
}

void SFCRightTableWidgetRZ50::closeOperandEditor()
{
    // The cursor goes to the cell where the editor stood, which for a box pin is beside the box.
    // With a width of 90, an editor at x 270 and y 162 gives row 2, column 3.
    const int row = std::min(m_editorY / kRowHeight, m_model.rowCount());
    const int column = std::min(m_editorX / m_cellWidth, CodeAreaModel::kColumns - 1);
    // The position can lie left of the grid when the editor belonged to an input pin of a box in
    // column 0, so the column is raised to 0.
    m_model.setCurrentCell(row, std::max(0, column));
    showPosition();
    // Cleared before the focus moves. The FocusOut handler would otherwise apply the operand a
    // second time.
    m_editedElement = nullptr;
    setFocus(Qt::OtherFocusReason);
    m_operandBox->hide();
    viewport()->update();
}

// Moves the operand editor by one operand of the same element: step +1 next, -1 back;
// atEndCloses closes it past the last operand instead of staying.
void SFCRightTableWidgetRZ50::moveOperandEditor(int step)
{
    instructionBaseClass *e = m_editedElement;
    // Enter passes 2, which means one operand forward and close at the end. The arrow keys pass 1
    // or -1. The size is then reduced to a single step.
    const bool atEndCloses = step > 1;
    step = step > 0 ? 1 : -1;
    const int cls = CodeAreaModel::drawingClass(e);
    applyOperandEdit();
    if (cls == 3 || cls == 5) {
        // Locate the box to place the editor by its pins.
        int b = -1, c = -1;
        // The editor's position tells the pin, not the box, so the box's own cell is found by
        // searching the grid for the element.
        for (int r = 0; r < m_model.rowCount() && b < 0; ++r)
            for (int k = 0; k < CodeAreaModel::kColumns; ++k)
                if (m_model.cellAt(r, k)->element() == e) {
                    b = r;
                    c = k;
                    break;
                }
        const int shift = cls == 5 ? 1 : 0;
        const int inputs = e->inputLineCount(), outputs = e->outputLineCount();
        // Operand 0 of a class 5 box comes before its pins, so pin and operand numbers differ by
        // one there. From operand 2 a step forward gives pin 2, which opens as operand 3.
        const int pin = m_editedOperand - shift + step;
        if (b < 0 || pin < 0 || pin >= inputs + outputs) {
            // Past the last pin, Enter closes the editor while Down leaves it open. Before the
            // first pin, Up changes nothing.
            if (b >= 0 && pin >= inputs + outputs && atEndCloses)
                closeOperandEditor();
            return;
        }
        // Inputs lie in the column left of the box and outputs in the one to its right, each side
        // counted from its own first line. Pins start 72 pixels below the box's top and are 18
        // apart, so the third line of a box in row 1 is at 180.
        const int x = pin < inputs ? (c - 1) * m_cellWidth : (c + 1) * m_cellWidth;
        const int line = pin < inputs ? pin : pin - inputs;
        openOperandEditor(e, pin + shift, x, b * kRowHeight + 72 + 18 * line, false);
        return;
    }
    // The two operands are written two text lines apart, hence the 36 pixels. An arrow key that
    // would leave this pair keeps the editor where it is.
    if ((cls == 1 || cls == 2) && e->operands().size() == 2) {
        const int next = m_editedOperand + step;
        if (next == 0 || next == 1) {
            openOperandEditor(e, next, m_editorX, m_editorY + 36 * step, false);
            return;
        }
        if (!atEndCloses)
            return;
    }
    closeOperandEditor();
}

bool SFCRightTableWidgetRZ50::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_noteEdit) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                noteEditDown();
                setFocus(Qt::OtherFocusReason);
                m_noteEdit->hide();
            }
        } else if (event->type() == QEvent::FocusOut) {
            // The note is stored before the line is hidden, because noteEditDown() accepts it only
            // from a visible line.
            noteEditDown();
            m_noteEdit->hide();
            viewport()->update();
        }
        // The event is passed on even after Enter, so the line edit still does its own handling of
        // the key.
        return false;
    }
    if (watched != m_operandBox)
        return QTextEdit::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        QWidget *popup = m_operandBox->view() ? m_operandBox->view()->window() : nullptr;
        // Opening the drop-down list also takes the focus from the box. While the list's window is
        // active the edit is still going on, so nothing is applied or hidden.
        if (!popup || !popup->isActiveWindow()) {
            if (m_editedElement)
                applyOperandEdit();
            m_editedElement = nullptr;
            m_operandBox->hide();
            viewport()->update();
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress || !m_editedElement)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    const int cls = CodeAreaModel::drawingClass(m_editedElement);
    const bool twoOperands = (cls == 1 || cls == 2) && m_editedElement->operands().size() == 2;
    switch (key) {
    case Qt::Key_Return:
    // Returning true keeps the combo box from acting on the key as well.
    case Qt::Key_Enter: moveOperandEditor(2); return true;
    case Qt::Key_Down:
        // With the list open, Down moves into its first entry. It changes to the next operand only
        // when no list is showing.
        if (m_operandBox->view() && m_operandBox->view()->isVisible()) {
            m_operandBox->view()->setCurrentIndex(m_operandBox->model()->index(0, 0));
            m_operandBox->view()->setFocus();
        } else if (cls == 3 || cls == 5 || twoOperands) {
            moveOperandEditor(1);
        } else {
            applyOperandEdit();
            closeOperandEditor();
        }
        return true;
    case Qt::Key_Up:
        if (cls == 3 || cls == 5 || twoOperands) {
            moveOperandEditor(-1);
        } else {
            applyOperandEdit();
            closeOperandEditor();
        }
        return true;
    default: return false;
    }
}

// ---- mouse, keys, tooltips

SFCRightTableWidgetRZ50::BoxBeside SFCRightTableWidgetRZ50::boxBeside(int row, int column) const
{
    BoxBeside b;
    const codeAreaCell *cell = m_model.cellAt(row, column);
    // Only a free cell can show pins. One that holds an element or is covered by a box gets an
    // empty result, with a null box and an anchor row of -1.
    if (!cell || cell->element() || cell->isCovered())
        return b;
    auto nearestAbove = [this, row, &b](int c) {
        // A covered cell holds no element of its own, so the search goes up to the nearest one.
        // With a box at row 1, column 4, the free cell at row 2, column 3 finds it with anchor row
        // 1.
        for (int r = row - 1; r >= 0; --r) {
            if (const instructionBaseClass *e = m_model.cellAt(r, c)->element()) {
                b.box = e;
                b.anchorRow = r;
                return;
            }
        }
    };
    const codeAreaCell *right = m_model.cellAt(row, column + 1);
    // The right neighbour is tried first, so a cell between two boxes counts as an input cell of
    // the right one. Column 31 has no neighbour on that side.
    if (column <= 30 && right && right->isCovered()) {
        b.onRight = true;
        nearestAbove(column + 1);
        return b;
    }
    const codeAreaCell *left = m_model.cellAt(row, column - 1);
    if (column >= 1 && left && left->isCovered())
        nearestAbove(column - 1);
    return b;
}

int SFCRightTableWidgetRZ50::pinOperand(const BoxBeside &b, int pin)
{
    if (!b.box || pin < 0)
        return -1;
    const int cls = CodeAreaModel::drawingClass(b.box);
    if (cls != 3 && cls != 5)
        return -1;
    // Operands run in the order inputs, then outputs, after one leading operand for class 5. With
    // 3 inputs, output pin 1 is operand 4 in class 3 and operand 5 in class 5. A pin past its
    // side's count gives -1.
    const int shift = cls == 5 ? 1 : 0;
    if (b.onRight)
        return pin < b.box->inputLineCount() ? pin + shift : -1;
    return pin < b.box->outputLineCount() ? b.box->inputLineCount() + pin + shift : -1;
}

void SFCRightTableWidgetRZ50::mousePressEvent(QMouseEvent *event)
{
    QTextEdit::mousePressEvent(event);
    if (m_editMenu) {
        m_editMenu->showForSfcStepCodeArea();
        m_editMenu->setUndoEnabled(m_undoStack->canUndo());
        m_editMenu->setRedoEnabled(m_undoStack->canRedo());
    }
    disableEditingWhileOnline();
    const QPoint p = event->pos();
    m_pressX = p.x();
    m_pressY = p.y();
    // The last pixel column lies beyond the grid's 32 columns: it counts as the last one.
    const int row = std::max(0, p.y() / kRowHeight);
    const int column = std::max(0, std::min(p.x() / m_cellWidth, CodeAreaModel::kColumns - 1));
    const bool right = event->button() == Qt::RightButton;
    // A right click inside the selected block keeps the block, so that the context menu can act on
    // it. The test relies on the selection starting at its top left cell and ending at its bottom
    // right.
    if (right && m_model.hasBlock()) {
        const CodeAreaPoint first = m_model.selection().first(), last = m_model.selection().last();
        if (row >= first.first && row <= last.first && column >= first.second &&
            column <= last.second)
            return;
    }
    m_model.clearSelection();
    // A press below the grid puts the cursor on the row after the last, where an instruction can
    // be added.
    if (row >= m_model.rowCount()) {
        hideEditors();
        m_model.setCurrentCell(m_model.rowCount(), column);
        showPosition();
        viewport()->update();
        return;
    }
    // A press on the body of a box selects the cell that holds it. The pressed row itself is kept,
    // as the pin lookup below needs it.
    int r = row;
    while (r > 0 && m_model.cellAt(r, column)->isCovered())
        --r;
    m_model.setCurrentCell(r, column);
    showPosition();
    if (right) {
        viewport()->update();
        return;
    }
    // A row of 72 pixels holds four text lines of 18, numbered 0 to 3.
    const int lineInRow = (p.y() % kRowHeight) / 18;
    if (m_monitoring) {
        m_monitorLine = lineInRow;
        writeRegDlg *dlg = ladderEditorHost::current().writeRegisterDialog();
        const codeAreaCell *cell = m_model.cellAt(r, column);
        // A dialog already open keeps its operands. A hidden one is filled from a pressed element
        // without being shown, while pressing a box pin fills it and shows it.
        if (dlg && !dlg->isVisible()) {
            if (cell->element() && cell->element()->typeCode() != 0) {
                dlg->setOperands(cell->element()->operands());
            } else {
                const BoxBeside b = boxBeside(row, column);
                const int op = pinOperand(b, lineInRow + 4 * (row - b.anchorRow) - 4);
                if (op >= 0 && op < b.box->operands().size()) {
                    dlg->setOperands(QStringList{b.box->operands().at(op)});
                    dlg->show();
                }
            }
        }
        viewport()->update();
        return;
    }
    hideEditors();
    // The height is rounded down to a text line, so a press at y 100 puts the editor at 90.
    const int editorX = column * m_cellWidth, editorY = (p.y() / 18) * 18;
    codeAreaCell *pressed = m_model.cellAt(row, column);
    if (instructionBaseClass *x = pressed->element()) {
        const int l = p.y() / 18 - 4 * row;
        const int cls = CodeAreaModel::drawingClass(x);
        const int count = x->definition() ? x->definition()->operandCount() : 0;
        bool note = false;
        int operand = -1;
        if (cls == 4)
            l == 1 ? operand = 0 : (note = l == 0);
        else if (cls == 1 || cls == 2)
            operand = (l == 1 && count >= 1) ? 0 : ((l == 3 && count >= 2) ? 1 : -1);
        else if (cls == 3)
            note = l == 0;
        if (operand >= 0) {
            openOperandEditor(x, operand, editorX, editorY, false);
        } else if (note) {
            m_noteEdit->move(editorX, editorY);
            // A longer note read with the code is edited whole, not cut as the line opens.
            tv::ui::setTextToEdit(m_noteEdit, x->comment(), kTypedNoteLength);
            m_noteEdit->setFocus(Qt::OtherFocusReason);
            m_noteEdit->show();
            m_noteEdit->selectAll();
            m_editedElement = x;
            m_editedOperand = 0;
        }
    } else if (!pressed->isCovered()) {
        const BoxBeside b = boxBeside(row, column);
        const int op = pinOperand(b, lineInRow + 4 * (row - b.anchorRow) - 4);
        if (op >= 0)
            openOperandEditor(const_cast<instructionBaseClass *>(b.box), op, editorX, editorY,
                              false);
    }
    viewport()->update();
}

void SFCRightTableWidgetRZ50::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTextEdit::mouseDoubleClickEvent(event);
    const QPoint p = event->pos();
    m_pressX = p.x();
    m_pressY = p.y();
    const int row = std::max(0, p.y() / kRowHeight);
    const int column = std::max(0, std::min(p.x() / m_cellWidth, CodeAreaModel::kColumns - 1));
    if (row >= m_model.rowCount()) {
        m_model.setCurrentCell(m_model.rowCount(), column);
        editInstructionText(QString(), false);
        return;
    }
    int r = row;
    while (r > 0 && m_model.cellAt(r, column)->isCovered())
        --r;
    m_model.setCurrentCell(r, column);
    // While online or simulating, a double click opens the register dialog in place of the
    // instruction line.
    if (isOnlineOrSimulating()) {
        writeRegDlg *dlg = ladderEditorHost::current().writeRegisterDialog();
        const codeAreaCell *cell = m_model.cellAt(r, column);
        if (!dlg)
            return;
        if (cell->element() && cell->element()->typeCode() != 0) {
            dlg->setOperands(cell->element()->operands());
            dlg->show();
        } else {
            const BoxBeside b = boxBeside(row, column);
            const int op = pinOperand(b, (p.y() % kRowHeight) / 18 + 4 * (row - b.anchorRow) - 4);
            if (op >= 0 && op < b.box->operands().size()) {
                dlg->setOperands(QStringList{b.box->operands().at(op)});
                dlg->show();
            }
        }
        return;
    }
    // Qt sends an ordinary press before the double click, and that press may have opened an
    // editor.
    hideEditors();
    editInstructionText(QString(), true);
}

void SFCRightTableWidgetRZ50::mouseMoveEvent(QMouseEvent *event)
{
    QTextEdit::mouseMoveEvent(event);
    // The drag needs a pressed button and a starting cell inside the grid, since the current cell
    // serves as the fixed corner of the block.
    if (event->buttons() == Qt::NoButton || m_model.currentRow() >= m_model.rowCount())
        return;
    const int row = std::max(0, std::min(event->pos().y() / kRowHeight, m_model.rowCount() - 1));
    const int column = std::max(0, event->pos().x() / m_cellWidth);
    if (column >= CodeAreaModel::kColumns)
        return;
    const int ar = m_model.currentRow(), ac = m_model.currentColumn();
    // Dragging back onto the starting cell drops the block, leaving plain single-cell selection.
    if (row == ar && column == ac) {
        if (!m_model.selection().isEmpty()) {
            m_model.clearSelection();
            viewport()->update();
        }
        return;
    }
    QList<CodeAreaPoint> points;
    // The points go row by row from the top left, whichever way the mouse was dragged.
    // mousePressEvent() and drawCursor() take the first and last points as the block's corners.
    for (int r = std::min(row, ar); r <= std::max(row, ar); ++r)
        for (int c = std::min(column, ac); c <= std::max(column, ac); ++c)
            points << CodeAreaPoint(r, c);
    if (points.size() != m_model.selection().size()) {
        m_model.setSelection(points);
        viewport()->update();
    }
}

void SFCRightTableWidgetRZ50::keyPressEvent(QKeyEvent *event)
{
    // The base class sees the key first. Arrow keys then leave the switch and share the repaint at
    // the end, while the other keys return from inside it.
    QTextEdit::keyPressEvent(event);
    const int key = event->key();
    switch (key) {
    case Qt::Key_Left:
        m_model.clearSelection();
        m_model.cursorLeft();
        break;
    case Qt::Key_Right:
        m_model.clearSelection();
        m_model.cursorRight();
        break;
    case Qt::Key_Up:
        m_model.clearSelection();
        // Ctrl+Up deletes the line at the present cell before the cursor moves up. The selection
        // has just been cleared, so no block takes part.
        if (event->modifiers() == Qt::ControlModifier)
            deleteLeftVerticalLine();
        m_model.cursorUp();
        break;
    case Qt::Key_Down:
        m_model.clearSelection();
        m_model.cursorDown();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_model.clearSelection();
        editAtCursor();
        return;
    case Qt::Key_Backspace: backspace(); return;
    default:
        if (startsInstructionTyping(event))
            typeAtCursor(typedInstructionLetter(event));
        return;
    }
    showPosition();
    ensureCurrentCellVisible();
    viewport()->update();
}

void SFCRightTableWidgetRZ50::editAtCursor()
{
    const int R = m_model.currentRow(), C = m_model.currentColumn(), w = m_cellWidth;
    codeAreaCell *cell = m_model.cellAt(R, C);
    // Below the last row there is no cell, and Enter starts a new instruction there.
    if (!cell) {
        editInstructionText(QString(), false);
        return;
    }
    if (instructionBaseClass *x = cell->element()) {
        const int cls = CodeAreaModel::drawingClass(x);
        const int count = x->definition() ? x->definition()->operandCount() : 0;
        if (cls == 4) {
            openOperandEditor(x, 0, C * w, R * kRowHeight, false);
        } else if ((cls == 1 || cls == 2) && count >= 1) {
            openOperandEditor(x, 0, C * w, R * kRowHeight + 18, false);
        } else if (cls == 3 || cls == 5) {
            // A box opens at its first input, left of it and 72 pixels down. Without inputs the
            // same index names the first output, which is edited on the right. A box with neither
            // opens nothing.
            const int first = cls == 5 ? 1 : 0;
            if (x->inputLineCount() > 0)
                openOperandEditor(x, first, (C - 1) * w, R * kRowHeight + 72, false);
            else if (x->outputLineCount() > 0)
                openOperandEditor(x, first, (C + 1) * w, R * kRowHeight + 72, false);
        }
        return;
    }
    const BoxBeside b = boxBeside(R, C);
    if (b.box) {
        // The cursor marks a whole cell and not a line, so the first of the four pins in this row
        // is taken. With the anchor in row 1, row 3 gives pin 4.
        const int op = pinOperand(b, 4 * (R - b.anchorRow - 1));
        if (op >= 0)
            openOperandEditor(const_cast<instructionBaseClass *>(b.box), op, C * w, R * kRowHeight,
                              false);
        // A cell beside a box is kept for the box's pins, so no instruction is entered there even
        // when this row has no pin.
        return;
    }
    editInstructionText(QString(), false);
}

void SFCRightTableWidgetRZ50::typeAtCursor(const QString &text)
{
    const int R = m_model.currentRow(), C = m_model.currentColumn();
    const codeAreaCell *cell = m_model.cellAt(R, C);
    if (!cell) {
        editInstructionText(text, false);
        return;
    }
    if (cell->element()) {
        // Typed over, the element is replaced by what is typed, its first letter too.
        editInstructionText(text, true);
        return;
    }
    const BoxBeside b = boxBeside(R, C);
    if (b.box) {
        // Typing opens the pin editor only to the right of a box, on an output. The editor starts
        // with the pin's present operand, not with the typed letter.
        if (!b.onRight) {
            const int op = pinOperand(b, 4 * (R - b.anchorRow - 1));
            if (op >= 0)
                openOperandEditor(const_cast<instructionBaseClass *>(b.box), op, C * m_cellWidth,
                                  R * kRowHeight, false);
        }
        return;
    }
    editInstructionText(text, false);
}

void SFCRightTableWidgetRZ50::selectFirstCell()
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 36), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    mousePressEvent(&press);
}

bool SFCRightTableWidgetRZ50::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QTextEdit::event(event);
    const QPoint global = static_cast<QHelpEvent *>(event)->globalPos();
    const QPoint p = viewport()->mapFromGlobal(global);
    int row = p.y() / kRowHeight;
    const int column = p.x() / m_cellWidth;
    // The strip below the last row has no cell, so the event ends there without a tip.
    if (row == m_model.rowCount())
        return true;
    while (row > 0 && m_model.cellAt(row, column) && m_model.cellAt(row, column)->isCovered())
        --row;
    const codeAreaCell *cell = m_model.cellAt(row, column);
    const instructionBaseClass *e = cell ? cell->element() : nullptr;
    // An empty text makes Qt hide a tip that is still showing, so a tip does not linger over an
    // empty cell.
    QToolTip::showText(global, e && e->definition() ? e->definition()->displayName() : QString(),
                       this);
    return true;
}

void SFCRightTableWidgetRZ50::contextMenuEvent(QContextMenuEvent *event)
{
    setFocus(Qt::OtherFocusReason);
    if (m_editMenu)
        m_editMenu->popupAtCursor(event);
}

// ---- painting

void SFCRightTableWidgetRZ50::drawCursor(QPainter &painter)
{
    // An open editor already marks the place being edited, so the cursor frame is left out.
    if (m_operandBox->isVisible() || m_noteEdit->isVisible())
        return;
    const int w = m_cellWidth, R = m_model.currentRow(), C = m_model.currentColumn();
    const int x0 = C * w, y0 = kRowHeight * R;
    QRect frame;
    const codeAreaCell *cell = m_model.cellAt(R, C);
    const instructionBaseClass *e = cell ? cell->element() : nullptr;
    if (!cell) {
        frame = QRect(QPoint(x0, y0), QPoint(x0 + w - 1, y0 + 16));
    } else if (m_monitoring) {
        if (e) {
            frame = QRect(QPoint(x0, y0), QPoint(x0 + w - 1, y0 + 18 * e->boxLineCount() - 2));
            m_monitorLine = 0;
        } else {
            const codeAreaCell *right = m_model.cellAt(R, C + 1);
            const codeAreaCell *left = m_model.cellAt(R, C - 1);
            if ((C <= 30 && right && right->isCovered()) || (C >= 1 && left && left->isCovered())) {
                const int top = y0 + 18 * m_monitorLine;
                frame = QRect(QPoint(x0, top), QPoint(x0 + w - 1, top + 17));
            } else {
                frame = QRect(QPoint(x0, y0), QPoint(x0 + w - 1, y0 + 70));
                m_monitorLine = 0;
            }
        }
    } else if (m_model.hasBlock()) {
        const CodeAreaPoint a = m_model.selection().first(), b = m_model.selection().last();
        frame = QRect(QPoint(a.second * w, kRowHeight * a.first),
                      QPoint(b.second * w + w - 1, kRowHeight * b.first + 70));
    } else {
        // An element's frame is as high as its text lines: a box of 8 lines ends 142 pixels below
        // its top, an empty cell 70.
        const int bottom = e ? y0 + 18 * e->boxLineCount() - 2 : y0 + 70;
        frame = QRect(QPoint(x0, y0), QPoint(x0 + w - 1, bottom));
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(230, 245, 255));
    // QPainter draws an outline one pixel beyond the rectangle's width and height, so both are
    // reduced by one to stay inside the cell.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.setBrush(Qt::NoBrush);
}

void SFCRightTableWidgetRZ50::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    QPainter painter(viewport());
    // The cursor has a filled background, so it is drawn before the cells; drawn afterwards, it
    // would cover their lines and texts.
    if (m_model.currentRow() != -1 && m_model.currentColumn() != -1)
        drawCursor(painter);
    CodeAreaPainter::Style style;
    style.cellWidth = m_cellWidth;
    style.operandFamily = m_operandFont;
    style.operandSize = m_operandFontSize;
    style.noteFamily = m_noteFont;
    style.noteSize = m_noteFontSize;
    style.monitoring = m_monitoring;
    CodeAreaPainter cells(painter, style);
    cells.paintGrid(m_model, event->rect());
}

// ---- monitoring

QWidget *SFCRightTableWidgetRZ50::writeRegisterDialog() const
{
    return ladderEditorHost::current().writeRegisterDialog();
}

void SFCRightTableWidgetRZ50::openWriteRegisterDialog()
{
    writeRegDlg *dlg = ladderEditorHost::current().writeRegisterDialog();
    if (!dlg)
        return;
    const codeAreaCell *cell = m_model.cellAt(m_model.currentRow(), m_model.currentColumn());
    // The dialog opens in any case. Without an instruction at the cursor it keeps the operands it
    // had.
    if (cell && cell->element() && cell->element()->typeCode() != 0)
        dlg->setOperands(cell->element()->operands());
    dlg->show();
}

void SFCRightTableWidgetRZ50::resetMonitor()
{
    for (int r = 0; r < m_model.rowCount(); ++r)
        for (int c = 0; c < CodeAreaModel::kColumns; ++c)
            if (instructionBaseClass *e = m_model.cellAt(r, c)->element())
                if (e->typeCode() != 0)
                    e->resetMonitor();
}

void SFCRightTableWidgetRZ50::startMonitor()
{
    m_monitoring = true;
    // Editors are closed on starting, because a press while monitoring goes to the register dialog
    // instead.
    hideEditors();
    m_monitorTimer->start(100);
    viewport()->update();
}

void SFCRightTableWidgetRZ50::stopMonitor()
{
    m_monitoring = false;
    m_monitorTimer->stop();
    viewport()->update();
}

void SFCRightTableWidgetRZ50::getMonitorList(QList<VARIABLE> &list) const
{
    for (int r = 0; r < m_model.rowCount(); ++r)
        for (int c = 0; c < CodeAreaModel::kColumns; ++c)
            if (const instructionBaseClass *e = m_model.cellAt(r, c)->element())
                if (e->typeCode() != 0)
                    e->getMonitorList(list);
}

void SFCRightTableWidgetRZ50::onMonitorTimtOut()
{
    // The update call must stand on the left of the or-operator below. The other way round, the
    // first change would stop the evaluation and the remaining elements would miss their update in
    // this tick.
    bool changed = false, any = false;
    for (int r = 0; r < m_model.rowCount(); ++r) {
        for (int c = 0; c < CodeAreaModel::kColumns; ++c) {
            instructionBaseClass *e = m_model.cellAt(r, c)->element();
            if (!e || e->typeCode() == 0)
                continue;
            any = true;
            // The code area draws a coil's state from its element: the coil shows the
            // value after the state (a counter reads "C0=7", not "C0=1#7").
            changed = e->updateMonitorState() || changed;
        }
    }
    // Without instructions the tick keeps the controller's run state fresh instead.
    if (!any) {
        if (specificPLC *plc = specificPLC::instance())
            plc->refreshRunState();
    }
    // The timer ticks every 100 milliseconds, so the grid is repainted only when an element
    // reports a change.
    if (changed)
        viewport()->update();
}
