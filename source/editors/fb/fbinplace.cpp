// The code area's in-place editors (an operand in a combo box, an element's annotation in
// a line edit), its tooltips, and what a press or double click does while the program is
// online or simulated.
#include "fbcodearea.h"
#include "fbinplace.h"

#include "codeareamodel.h"
#include "ethercatpdolist.h"
#include "fbcontentframe.h"
#include "fblistitem.h"
#include "fbparamatertable.h"
#include "globalstate.h"
#include "inputwidgets.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "ladderhost.h"
#include "writeregdlg.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolTip>
#include <QUndoStack>

#include <algorithm>

namespace {

// A grid row is kRowHeight pixels tall and holds text lines of kLineHeight; the hit tests below
// divide by both to find the row and the line.
constexpr int kRowHeight = fbCodeArea::kRowHeight;
constexpr int kLineHeight = fbCodeArea::kLineHeight;
constexpr int kBaseHeight = fbCodeArea::kBaseHeight;
// The longest element note typed in the note line.
constexpr int kTypedNoteLength = 20;

// For these type codes operands 0 to 2 are the slave, variable and subindex, which writeOperand
// checks and flags.
bool isPdo(int typeCode)
{
    return typeCode == 2100 || typeCode == 2101;
}

int kindOf(const instructionBaseClass *e)
{
    return CodeAreaModel::drawingClass(e);
}

const QString kIndent = QStringLiteral("<br />&nbsp;&nbsp;&nbsp;");

} // namespace

// ---- the command

fbElementTextCommand::fbElementTextCommand(fbContentFrame *frame, int network, int row, int column,
                                           int operand, const QString &text)
    : m_frame(frame)
    , m_network(network)
    , m_row(row)
    , m_column(column)
    , m_operand(operand)
    , m_text(text)
{}

namespace {

// The code area is looked up again for each redo and undo, so the command keeps a network index
// and no pointer to a view. The result is null when there is no frame or item.
fbCodeArea *areaAt(fbContentFrame *frame, int network)
{
    fbListItem *item = frame ? frame->item(network) : nullptr;
    return item ? item->codeArea() : nullptr;
}

} // namespace

// Writes the text to the element at the stored row and column. A negative operand means the
// annotation; otherwise the text goes through writeOperand, which also sets parameter types and
// PDO flags. An empty cell makes this a no-op.
void fbElementTextCommand::redo()
{
    fbCodeArea *area = areaAt(m_frame, m_network);
    codeAreaCell *cell = area ? area->cellAt(m_row, m_column) : nullptr;
    instructionBaseClass *e = cell ? cell->element() : nullptr;
    if (!e)
        return;
    // The old state is taken before the write and again on each redo, so undo puts back exactly
    // what the latest run replaced.
    m_typeCode = e->typeCode();
    m_oldOperands = e->operands();
    // Emptied first so that flags from an earlier run do not linger in the list.
    m_oldFlags.clear();
    e->getOperandFlags(m_oldFlags);
    m_oldAnnotation = e->comment();
    if (m_operand < 0)
        e->setComment(m_text);
    else
        area->writeOperand(e, m_operand, m_text);
    // The first redo runs while the editor is still in place: the cursor stays with it.
    if (m_done)
        m_frame->setCurrentFocusPos(m_network + 1, m_row, m_column);
    // Set after the first run, so later redos move the cursor to the changed cell.
    m_done = true;
    setProjectModified();
    area->viewport()->update();
}

// Finds the element by position, as redo does, since the grid may have been rebuilt with other
// objects in between.
void fbElementTextCommand::undo()
{
    fbCodeArea *area = areaAt(m_frame, m_network);
    codeAreaCell *cell = area ? area->cellAt(m_row, m_column) : nullptr;
    instructionBaseClass *e = cell ? cell->element() : nullptr;
    if (!e)
        return;
    if (m_operand < 0) {
        e->setComment(m_oldAnnotation);
    } else {
        // The operand first: an output's timer or counter operand changes the count.
        e->setOperand(m_operand, m_oldOperands.value(m_operand));
        // The whole list goes back, not just the edited operand, because writing one operand can
        // change the others. The validity flags follow once the operands are in place.
        e->resetOperands(m_oldOperands);
        e->assignOperandFlags(m_oldFlags);
    }
    // The frame counts networks from 1 here while m_network is an index from 0, so index 2 is
    // passed as 3.
    m_frame->setCurrentFocusPos(m_network + 1, m_row, m_column);
    setProjectModified();
    area->viewport()->update();
}

// Keeps the stored texts in step with a rename, so a later undo or redo writes the new names. An
// annotation is free text and is left as typed, though the saved operands are still renamed.
void fbElementTextCommand::renameOperands(const OperandRename &rename)
{
    renameElementOperands(m_typeCode, m_oldOperands, rename);
    if (m_operand < 0)
        return;
    // The typed text as the operand it became, read by the element's own rule.
    QStringList typed;
    // Empty entries pad the list so that the text stands at its own operand index, which the
    // element's rule depends on. For operand 2 the list is two empty strings and then the text.
    for (int i = 0; i < m_operand; ++i)
        typed << QString();
    typed << m_text;
    if (renameElementOperands(m_typeCode, typed, rename))
        m_text = typed.last();
}

// ---- the editors

void fbCodeArea::setUpEditors()
{
    // Both editors are children of the viewport, so the x and y given to them are viewport pixels,
    // the same ones the hit tests use.
    m_operandEditor = new QComboBox(viewport());
    m_operandEditor->setEditable(true);
    m_operandEditor->setFixedSize(m_cellWidth, kLineHeight);
    m_operandEditor->setStyleSheet(QStringLiteral(
        "QComboBox{border: 1px solid blue; padding-bottom: 0; padding-top: 0; padding-left: 1}"));
    // Without this, Return would add the typed text to the drop-down list.
    m_operandEditor->setInsertPolicy(QComboBox::NoInsert);
    m_operandEditor->hide();
    m_operandEditor->installEventFilter(this);
    // The combo box and its inner line edit are both watched, as eventFilter treats the events of
    // either as belonging to the operand edit.
    m_operandEditor->lineEdit()->installEventFilter(this);

    m_noteEditor = new QLineEdit(viewport());
    m_noteEditor->setFixedSize(m_cellWidth, kLineHeight);
    m_noteEditor->setStyleSheet(
        QStringLiteral("QLineEdit{border: 1px solid green; color: darkgreen}"));
    m_noteEditor->setMaxLength(kTypedNoteLength);
    m_noteEditor->hide();
    m_noteEditor->installEventFilter(this);
    // This signal comes on Return and on loss of focus, so noteEditDown can run more than once for
    // one edit; it skips a note that already equals the text.
    connect(m_noteEditor, &QLineEdit::editingFinished, this, &fbCodeArea::noteEditDown);
    viewport()->installEventFilter(this);
}

// Drops an open edit without storing it. The element pointers are cleared before the widgets are
// hidden, because hiding a focused editor sends a focus-out, and that would otherwise commit the
// text.
void fbCodeArea::hideEditors()
{
    m_editedElement = nullptr;
    m_noteElement = nullptr;
    if (m_operandEditor) {
        m_operandEditor->hidePopup();
        m_operandEditor->hide();
    }
    if (m_noteEditor)
        m_noteEditor->hide();
}

// Compares pointers and never dereferences the element, so a pointer kept from before a grid
// rebuild may be passed in. On failure row and column are left as they were, and outside code mode
// 0 the search always fails.
bool fbCodeArea::findElement(const instructionBaseClass *element, int &row, int &column) const
{
    if (!element || m_codeMode != 0)
        return false;
    const CodeAreaModel &g = *m_network->grid;
    for (int r = 0; r < g.rowCount(); ++r)
        for (int c = 0; c < CodeAreaModel::kColumns; ++c)
            if (g.cellAt(r, c)->element() == element) {
                row = r;
                column = c;
                return true;
            }
    return false;
}

// Places the combo box at x, y and loads the operand, either as getOperand gives it or as the raw
// stored text. An operand outside the element's list changes nothing.
void fbCodeArea::openOperandEditor(instructionBaseClass *element, int operand, int x, int y,
                                   bool displayForm)
{
    if (!element || operand < 0 || operand >= element->operands().size())
        return;
    // Hidden while m_noteElement is still set, so that the focus-out this causes can store the
    // note. Clearing the pointer first would lose it.
    m_noteEditor->hide();
    m_noteElement = nullptr;
    m_operandEditor->clear();
    m_operandEditor->setFixedWidth(m_cellWidth);
    m_operandEditor->move(x, y);
    m_editPos = QPoint(x, y);
    m_operandEditor->lineEdit()->setText(displayForm ? element->getOperand(operand)
                                                     : element->operands().value(operand));
    m_editedElement = element;
    m_editedOperand = operand;
    m_operandEditor->show();
    m_operandEditor->setFocus(Qt::OtherFocusReason);
    m_operandEditor->lineEdit()->selectAll();
    viewport()->update();

    const int type = element->typeCode();
    const instructionDefinition *def = element->definition();
    if (!def)
        return;
    if (type >= 2000 && type <= 2099) {
        // A motion instruction offers the symbols of the parameter its pin names.
        QStringList names, values;
        ladderEditorHost::current().motionSymbols(def->operandHelp(operand), names, values);
        if (names.isEmpty())
            return;
        m_operandEditor->addItems(names);
        // The two lists run in parallel: the operand is looked up among the values and the name at
        // the same index is selected. An operand of "1" with values "0", "1" selects the second
        // name; no match selects the first.
        const int at = values.indexOf(element->operands().value(operand));
        m_operandEditor->setCurrentIndex(at >= 0 && at < names.size() ? at : 0);
        m_operandEditor->showPopup();
    } else if (isPdo(type)) {
        // The slave, its PDO variables or the variable's subindex, by the pin's kind.
        QStringList names;
        const QStringList ops = element->operands();
        // Operand 0 is the slave and the operand just before the edited one is the parent. For the
        // subindex, operand 2, that is the variable in operand 1; for operand 0 the lookup at -1
        // gives an empty string.
        EtherCatPdoList().pdoVariableNames(def->operandHelp(operand), ops.value(0),
                                           ops.value(operand - 1), names, type == 2101);
        if (names.isEmpty())
            return;
        m_operandEditor->addItems(names);
        m_operandEditor->setCurrentIndex(0);
        m_operandEditor->showPopup();
    }
}

// Shared by the undo command and the direct path in commitOperandEdit. With a variable table, a
// name that has a data type there is stored as a parameter operand of that type, and other text as
// a plain operand.
void fbCodeArea::writeOperand(instructionBaseClass *element, int operand, const QString &text)
{
    if (!element)
        return;
    if (m_variableTable) {
        QString name = text;
        const QString type = fbParamaterTable::variableDataType(m_variableTable, name);
        if (!type.isEmpty())
            element->setParamOperand(operand, name, type);
        else
            element->setOperand(operand, text);
        return;
    }
    element->setOperand(operand, text);
    if (!isPdo(element->typeCode()) || operand > 2 || element->operands().size() <= 3)
        return;
    // The slave, variable and subindex are valid up to the first that does not resolve.
    const QString missing = EtherCatPdoList().unresolvedPdoOperand(element->operands());
    // The form of the returned name tells which part failed. A name starting with "Slave_"
    // invalidates all three operands, one containing '#' leaves just the slave valid, and anything
    // else invalidates the subindex alone.
    if (missing.isEmpty())
        element->setOperandFlags(true, true, true);
    else if (missing.startsWith(QLatin1String("Slave_")))
        element->setOperandFlags(false, false, false);
    else if (missing.contains(QLatin1Char('#')))
        element->setOperandFlags(true, false, false);
    else
        element->setOperandFlags(true, true, false);
}

// Stores the editor's text but neither hides the editor nor clears m_editedElement. Callers that
// end the edit must clear the pointer themselves, or the next focus-out commits again.
void fbCodeArea::commitOperandEdit()
{
    instructionBaseClass *e = m_editedElement;
    int row = -1, column = -1;
    // An element the grid no longer holds (a command rebuilt the grid) takes nothing.
    if (!findElement(e, row, column))
        return;
    QString text = m_operandEditor->currentText();
    if (text.simplified().isEmpty())
        text = QStringLiteral("????");
    // Unchanged text makes no undo step. The first three PDO operands are the exception: they are
    // written again so that their validity flags are worked out anew.
    if (text == e->operands().value(m_editedOperand) &&
        !(isPdo(e->typeCode()) && m_editedOperand <= 2))
        return;
    fbContentFrame *frame = contentFrame();
    int network = -1;
    // The network's index is found by pointer. It stays -1 without a frame or when the frame's
    // body does not hold this network, and the edit is then written directly, with no undo step.
    if (frame)
        for (int i = 0; i < frame->networkCount() && network < 0; ++i)
            if (frame->body().networks[size_t(i)].get() == m_network)
                network = i;
    if (network >= 0) {
        auto *command =
            new fbElementTextCommand(frame, network, row, column, m_editedOperand, text);
        // Pushing runs redo at once, so this line does the actual writing, and the stack then owns
        // the command.
        frame->undoStack()->push(command);
    } else {
        writeOperand(e, m_editedOperand, text);
        if (frame)
            frame->markEdited();
        setProjectModified();
    }
    if (m_monitoring) {
        e->resetMonitor();
        if (frame)
            frame->resetMonitor();
    }
    viewport()->update();
}

// Ends the edit but leaves the editor visible. With the element cleared, a following focus-out
// stores nothing more.
void fbCodeArea::regEditDown()
{
    if (!m_editedElement)
        return;
    commitOperandEdit();
    m_editedElement = nullptr;
}

// The counterpart of openOperandEditor. The operand editor is hidden before its element is
// cleared, so that its focus-out can still commit the operand.
void fbCodeArea::openNoteEditor(instructionBaseClass *element, int x, int y)
{
    if (!element)
        return;
    m_operandEditor->hide();
    m_editedElement = nullptr;
    m_noteEditor->setFixedWidth(m_cellWidth);
    m_noteEditor->move(x, y);
    // A longer note read with the code is edited whole, not cut as the line opens.
    tv::ui::setTextToEdit(m_noteEditor, element->comment(), kTypedNoteLength);
    m_noteElement = element;
    m_noteEditor->show();
    m_noteEditor->setFocus(Qt::OtherFocusReason);
    m_noteEditor->selectAll();
    viewport()->update();
}

// Reached from editingFinished, from Return and from focus-out. A null element, one no longer in
// the grid or an unchanged note ends it early, so repeated calls add no further undo steps.
void fbCodeArea::noteEditDown()
{
    instructionBaseClass *e = m_noteElement;
    int row = -1, column = -1;
    if (!findElement(e, row, column) || e->comment() == m_noteEditor->text())
        return;
    fbContentFrame *frame = contentFrame();
    int network = -1;
    if (frame)
        for (int i = 0; i < frame->networkCount() && network < 0; ++i)
            if (frame->body().networks[size_t(i)].get() == m_network)
                network = i;
    if (network >= 0) {
        // Operand -1 marks the command as an annotation change.
        frame->undoStack()->push(
            new fbElementTextCommand(frame, network, row, column, -1, m_noteEditor->text()));
    } else {
        e->setComment(m_noteEditor->text());
        if (frame)
            frame->markEdited();
        setProjectModified();
    }
}

// Commits, then puts the cursor on the cell under the editor and returns the focus to the code
// area. The element is cleared before the focus moves, so the resulting focus-out does not commit
// a second time.
void fbCodeArea::finishOperandEdit()
{
    commitOperandEdit();
    m_editedElement = nullptr;
    m_editPos = m_operandEditor->pos();
    m_row = std::max(0, m_editPos.y() / kRowHeight);
    m_column = std::clamp(m_editPos.x() / m_cellWidth, 0, CodeAreaModel::kColumns - 1);
    if (m_row > rowCount())
        m_row = rowCount();
    setFocus(Qt::OtherFocusReason);
    m_operandEditor->hide();
    emitPosition();
}

// The operand editor's keys: Return and the arrows walk the element's operands (a box's
// inputs down its left side, then its outputs down the right), storing each on the way.
bool fbCodeArea::operandEditorKey(QKeyEvent *event)
{
    instructionBaseClass *e = m_editedElement;
    if (!e)
        return false;
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter && key != Qt::Key_Down && key != Qt::Key_Up)
        return false;
    // With the list open, Down goes into the list at its first entry instead of walking to the
    // next operand.
    if (key == Qt::Key_Down && m_operandEditor->view() && m_operandEditor->view()->isVisible()) {
        m_operandEditor->view()->setCurrentIndex(m_operandEditor->model()->index(0, 0));
        m_operandEditor->view()->setFocus();
        return true;
    }
    const int kind = kindOf(e);
    const int at = m_editedOperand;
    // The position is taken before the editor moves; the steps below are offsets from it.
    const QPoint p = m_operandEditor->pos();
    // Commits the present operand before opening the next, because opening replaces the editor's
    // text and its element and operand.
    auto open = [&](int operand, int dx, int dy, bool display) {
        commitOperandEdit();
        openOperandEditor(e, operand, p.x() + dx, p.y() + dy, display);
    };
    if (kind == 3 || kind == 5) {
        // In a kind 5 box operand 0 is not a pin, so pin numbers are shifted by one. With 3 inputs
        // and 2 outputs the last input is operand 3, the first output 4 and the last 5; in a kind
        // 3 box they are 2, 3 and 4.
        const int shift = kind == 5 ? 1 : 0;
        const int n = e->inputLineCount(), m = e->outputLineCount();
        const int lastInput = n - 1 + shift, firstOutput = n + shift, last = n + m - 1 + shift;
        // Outputs stand two cells right of the inputs. Up from the first output goes to the last
        // input, two cells left and n - 1 lines down. On the first pin Up just stores the text and
        // stays.
        if (key == Qt::Key_Up) {
            if (at == firstOutput && n > 0)
                open(at - 1, -2 * m_cellWidth, (n - 1) * kLineHeight, false);
            else if (at >= 1 + shift)
                open(at - 1, 0, -kLineHeight, false);
            else
                commitOperandEdit();
            return true;
        }
        // The way back: from operand 3 of a kind 5 box with 3 inputs, the first output is two
        // cells right and 2 lines up. Return opens the next operand in display form, Down in its
        // raw form.
        if (at == lastInput && m > 0)
            open(at + 1, 2 * m_cellWidth, -(at - shift) * kLineHeight, enter);
        else if (at < last)
            open(at + 1, 0, kLineHeight, enter);
        else if (enter)
            finishOperandEdit();
        else
            commitOperandEdit();
        return true;
    }
    if (kind == 1 || kind == 2) {
        const bool two = e->operands().size() == 2;
        // Up and Down step between the two operands. At either end the key is swallowed and the
        // edit stays open; Return on the last operand finishes it.
        if (key == Qt::Key_Up) {
            if (two && at == 1)
                open(0, 0, -kBaseHeight, false);
            return true;
        }
        if (two && at == 0)
            open(1, 0, kBaseHeight, false);
        else if (enter)
            finishOperandEdit();
        return true;
    }
    // Elements of other kinds have no walk, so Return and both arrows finish the edit.
    finishOperandEdit();
    return true;
}

bool fbCodeArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == viewport() && event->type() == QEvent::ToolTip)
        return toolTipEvent(static_cast<QHelpEvent *>(event));
    if (watched == m_noteEditor) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The note is stored and the element cleared before the focus moves, so the
                // focus-out branch below finds nothing left to store.
                noteEditDown();
                m_noteElement = nullptr;
                setFocus(Qt::OtherFocusReason);
                m_noteEditor->hide();
                viewport()->update();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            noteEditDown();
            m_noteElement = nullptr;
            m_noteEditor->hide();
            viewport()->update();
        }
        return false;
    }
    // Before the combo box exists, and for other watched objects, events go on to the base class.
    if (watched != m_operandEditor && (!m_operandEditor || watched != m_operandEditor->lineEdit()))
        return QTextEdit::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        // Focus that went into the drop-down list stays within the edit.
        QWidget *popup = m_operandEditor->view() ? m_operandEditor->view()->window() : nullptr;
        if (popup && popup->isVisible())
            return false;
        // The combo box still has the focus, so the edit goes on.
        if (m_operandEditor->isVisible() && m_operandEditor->hasFocus())
            return false;
        if (m_editedElement)
            commitOperandEdit();
        // Cleared before hiding, so a further focus-out from the hide cannot commit again.
        m_editedElement = nullptr;
        m_operandEditor->hide();
        viewport()->update();
        return false;
    }
    if (event->type() == QEvent::KeyPress)
        return operandEditorKey(static_cast<QKeyEvent *>(event));
    return false;
}

// ---- pins, presses and double clicks

fbCodeArea::Pin fbCodeArea::pinAt(int row, int column, int line) const
{
    // A pin's text stands in an empty cell right beside a cell covered by the box. Callers read a
    // negative operand as no pin there.
    Pin p;
    const codeAreaCell *cell = cellAt(row, column);
    if (!cell || cell->element() || cell->isCovered())
        return p;
    int boxColumn = -1;
    const codeAreaCell *right = column <= 30 ? cellAt(row, column + 1) : nullptr;
    const codeAreaCell *left = column >= 1 ? cellAt(row, column - 1) : nullptr;
    // The right side is tested first, so an empty cell between two boxes counts as an input of the
    // box on its right.
    if (right && right->isCovered()) {
        p.input = true;
        boxColumn = column + 1;
    } else if (left && left->isCovered()) {
        boxColumn = column - 1;
    } else {
        return p;
    }
    // Climbs the box's column from the covered cell to the nearest element above, which is the box
    // itself.
    for (int r = row - 1; r >= 0; --r) {
        if (instructionBaseClass *e = cellAt(r, boxColumn)->element()) {
            p.box = e;
            p.top = r;
            break;
        }
    }
    if (!p.box)
        return p;
    const int kind = kindOf(p.box);
    if (kind != 3 && kind != 5)
        return p;
    // A box's pins begin one row below its top, four to a row.
    p.pin = line + 4 * (row - p.top - 1);
    const int shift = kind == 5 ? 1 : 0;
    if (p.input) {
        if (p.pin >= 0 && p.pin < p.box->inputLineCount())
            p.operand = p.pin + shift;
    } else if (p.pin >= 0 && p.pin < p.box->outputLineCount()) {
        p.operand = p.box->inputLineCount() + p.pin + shift;
    }
    // A box may hold fewer operands than it has pins. Resetting to -1 keeps a non-negative operand
    // valid as an index, which callers rely on when they use at().
    if (p.operand >= p.box->operands().size())
        p.operand = -1;
    return p;
}

// A press while editing: an element's operand or annotation line, or a box's pin.
bool fbCodeArea::pressOnElement(int row, int column, int line)
{
    const int x = column * m_cellWidth, top = row * kRowHeight;
    const codeAreaCell *cell = cellAt(row, column);
    if (!cell)
        return false;
    // These line numbers must agree with those in toolTipEvent, so that the pointer shows the
    // tooltip of the operand a press would edit.
    if (instructionBaseClass *e = cell->element()) {
        const int kind = kindOf(e);
        const int count = e->operands().size();
        if (kind == 4 && line == 0) {
            openNoteEditor(e, x, top);
        } else if (kind == 4 && line == 1 && count > 0) {
            openOperandEditor(e, 0, x, top + kLineHeight, false);
        } else if ((kind == 1 || kind == 2) && line == 1 && count >= 1) {
            openOperandEditor(e, 0, x, top + line * kLineHeight, false);
        } else if ((kind == 1 || kind == 2) && line == 3 && count >= 2) {
            openOperandEditor(e, 1, x, top + line * kLineHeight, false);
        } else if (kind == 3 && line == 0) {
            openNoteEditor(e, x, top);
        } else {
            return false;
        }
        return true;
    }
    // A covered cell is part of a box's body and has no text to edit; its pins lie in the cells
    // beside it.
    if (cell->isCovered())
        return false;
    const Pin p = pinAt(row, column, line);
    if (p.operand < 0)
        return false;
    openOperandEditor(p.box, p.operand, x, top + line * kLineHeight, false);
    return true;
}

// A press while monitoring or simulating retargets a shown register-write dialog.
void fbCodeArea::pressOnline(int row, int column, int line)
{
    m_cursorLine = line;
    writeRegDlg *dialog = ladderEditorHost::current().writeRegisterDialog();
    if (!dialog || !dialog->isVisible())
        return;
    const codeAreaCell *cell = cellAt(m_row, m_column);
    if (!cell)
        return;
    if (const instructionBaseClass *e = cell->element()) {
        // An element of type code 0 leaves the dialog's operands as they were.
        if (e->typeCode() != 0)
            dialog->setOperands(e->operands());
        return;
    }
    const Pin p = pinAt(row, column, line);
    if (p.operand < 0)
        return;
    dialog->setOperands(QStringList{p.box->operands().at(p.operand)});
    dialog->show();
}

// A double click while online or simulating shows the register-write dialog for the
// element or pin.
void fbCodeArea::doubleClickOnline(int row, int column, int line)
{
    writeRegDlg *dialog = ladderEditorHost::current().writeRegisterDialog();
    const codeAreaCell *cell = cellAt(m_row, m_column);
    if (!dialog || !cell)
        return;
    if (const instructionBaseClass *e = cell->element()) {
        if (e->typeCode() == 0)
            return;
        dialog->setOperands(e->operands());
        dialog->show();
        return;
    }
    const Pin p = pinAt(row, column, line);
    if (p.operand < 0)
        return;
    // The slave, variable and subindex of a PDO instruction are no registers.
    if (p.input && isPdo(p.box->typeCode()) && p.pin <= 2)
        return;
    dialog->setOperands(QStringList{p.box->operands().at(p.operand)});
    dialog->show();
}

// ---- tooltips

QString fbCodeArea::instructionToolTip(const instructionBaseClass *element)
{
    // A null element or one without a definition gives an empty string, and QToolTip hides the
    // tooltip for empty text.
    const instructionDefinition *def = element ? element->definition() : nullptr;
    if (!def)
        return QString();
    QStringList lines;
    def->operandTooltips(lines);
    QString text = QStringLiteral("<html><p><b>") + def->displayName() + QStringLiteral("</b>");
    for (const QString &line : qAsConst(lines))
        text += kIndent + line;
    return text + QStringLiteral("</p></html>");
}

// A valid operand shows its address with the symbol and note found for it; an invalid one shows
// the instruction's own description of that operand. The result is empty when there is neither.
QString fbCodeArea::operandToolTip(const instructionBaseClass *element, int operand)
{
    const instructionDefinition *def = element ? element->definition() : nullptr;
    if (!def || operand < 0)
        return QString();
    QString body;
    if (element->isOperandValid(operand)) {
        const QString address = element->operands().value(operand);
        QString symbol, note;
        ladderEditorHost::current().symbolInfo(address, symbol, note, def->operandHelp(operand));
        body = QStringLiteral("<b>") + tr("Symbol") + QStringLiteral("</b>");
        if (!symbol.isEmpty())
            body += kIndent + tr("Symbol") + QLatin1Char(':') + symbol;
        body += kIndent + tr("Address") + QLatin1Char(':') + address;
        if (!note.isEmpty())
            body += kIndent + tr("Note") + QLatin1Char(':') + note;
    } else {
        QStringList lines;
        def->operandTooltips(lines);
        // The definition may describe fewer operands than the element has.
        if (operand >= lines.size())
            return QString();
        body = QStringLiteral("<b>") + def->displayName() + QStringLiteral("</b>") + kIndent +
               lines.at(operand);
    }
    return QStringLiteral("<html><p>") + body + QStringLiteral("</p></html>");
}

// Empty text hides the tooltip, so the one from a previously hovered pin does not stay on screen.
void fbCodeArea::showOperandToolTip(const instructionBaseClass *element, int operand,
                                    const QPoint &globalPos)
{
    const QString text = operandToolTip(element, operand);
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPos, text, viewport());
}

bool fbCodeArea::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && m_codeMode == 0)
        return toolTipEvent(static_cast<QHelpEvent *>(event));
    return QTextEdit::event(event);
}

bool fbCodeArea::toolTipEvent(QHelpEvent *event)
{
    if (m_codeMode != 0)
        return false;
    // The event can come from the area itself or from its viewport, whose local coordinates
    // differ, so the global position is mapped to the viewport.
    const QPoint global = event->globalPos();
    const QPoint at = viewport()->mapFromGlobal(global);
    const int pointerRow = std::max(0, at.y() / kRowHeight);
    const int column = std::clamp(at.x() / m_cellWidth, 0, CodeAreaModel::kColumns - 1);
    const int line = (std::max(0, at.y()) % kRowHeight) / kLineHeight;
    if (pointerRow >= rowCount()) {
        QToolTip::hideText();
        return true;
    }
    int row = pointerRow;
    // Climbs from a box's covered cells to its top cell, so the whole body answers for the box.
    while (row > 0 && cellAt(row, column)->isCovered())
        --row;
    const instructionBaseClass *e = cellAt(row, column)->element();
    if (e) {
        const int kind = kindOf(e);
        const int count = e->operands().size();
        int operand = -1;
        // The line was measured in the pointer's row, so it names an operand only if the element
        // starts in that row. Further down a box's body the instruction tooltip is shown.
        if (row == pointerRow) {
            if (kind == 4 && line == 1)
                operand = 0;
            else if ((kind == 1 || kind == 2) && line == 1 && count >= 1)
                operand = 0;
            else if ((kind == 1 || kind == 2) && line == 3 && count >= 2)
                operand = 1;
        }
        if (operand >= 0 && operand < count && e->isOperandValid(operand))
            showOperandToolTip(e, operand, global);
        else
            QToolTip::showText(global, instructionToolTip(e), viewport());
        return true;
    }
    // No element here, so the pointer may be on a box's pin text. An operand that is not valid
    // still gets its description from operandToolTip.
    const Pin p = pinAt(pointerRow, column, line);
    if (p.operand >= 0)
        showOperandToolTip(p.box, p.operand, global);
    else
        QToolTip::hideText();
    return true;
}
