/*
 * Builds one of two editors for the code behind a chart cell, a code area or a ladder grid, and
 * gives the surrounding window a single interface to both. Later calls test the two editor
 * pointers and go to whichever was built. showCell binds the editor to a line list that belongs to
 * the caller; edits stay in the editor until convertToCell writes them back. A failed load is
 * remembered in between, so that a conversion cannot silently overwrite lines the user never saw.
 */
#include "sfcrightwidget.h"

#include "commonfunctions.h"
#include "networkconversion.h"
#include "outputdock.h"
#include "plc.h"
#include "sfcrighttableview.h"
#include "sfcrighttablewidgetrz50.h"
#include "userinteraction.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QScrollArea>
#include <QUndoStack>

SFCRightWidget::SFCRightWidget(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setAutoFillBackground(true);
    // The series is read only here, so a widget keeps the editor it was built with for its whole
    // life.
    if (isRZ50Series()) {
        auto *area = new QScrollArea(this);
        m_codeArea = new SFCRightTableWidgetRZ50(area);
        area->setWidget(m_codeArea);
        m_codeArea->setScrollArea(area);
        m_layout->addWidget(area);
        // m_editor is the common handle to either editor, so that hasFocus needs no case
        // distinction.
        m_editor = m_codeArea;
        connect(m_codeArea, &SFCRightTableWidgetRZ50::updateMonitorAddr, this,
                &SFCRightWidget::updateMonitorAddr);
    } else {
        m_ladder = new SFCRightTableView(this);
        m_layout->addWidget(m_ladder);
        m_editor = m_ladder;
        // The dock is looked up again for each message rather than stored, because window()
        // depends on where this widget is parented at that moment. Without a dock the message is
        // dropped.
        m_ladder->setOutputSink([this](const QStringList &lines, bool errors) {
            QWidget *top = window();
            OutputDock *dock = top ? top->findChild<OutputDock *>() : nullptr;
            if (!dock)
                return;
            // Errors go over as one list, plain messages line by line.
            if (errors)
                dock->appendErrors(lines);
            else
                for (const QString &line : lines)
                    dock->appendMessage(line);
        });
        connect(m_ladder, &SFCRightTableView::updateMonitorAddr, this,
                &SFCRightWidget::updateMonitorAddr);
    }
}

void SFCRightWidget::reportErrors(const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    QWidget *top = window();
    OutputDock *dock = top ? top->findChild<OutputDock *>() : nullptr;
    if (dock)
        dock->appendErrors(lines);
}

// QWidget::hasFocus is not virtual, so this version answers only calls made through an
// SFCRightWidget; through a QWidget pointer the container's own focus is reported instead.
bool SFCRightWidget::hasFocus() const
{
    return m_editor && m_editor->hasFocus();
}

// The list is kept by pointer, not copied, and convertToCell uses it later, so it must stay alive
// until another cell is shown.
void SFCRightWidget::showCell(int kind, int number, QStringList *lines, bool live)
{
    m_kind = kind;
    m_number = number;
    m_lines = lines;
    m_dirty = false;
    if (m_codeArea)
        m_codeArea->showCell(kind, number, lines, live);
    if (!m_ladder)
        return;
    // Only the ladder's result is stored here; the code area keeps its own flag, which
    // convertToCell reads from its model.
    m_loadFailed = !m_ladder->showCell(kind, number, lines, live);
    // Loading is not an edit, and the history still belongs to the cell shown before: an undo
    // across this point would apply its records to the wrong grid.
    m_ladder->setDirty(false);
    m_ladder->clearUndoStack();
}

void SFCRightWidget::applyDisplaySettings(int cellWidth, int cellHeight, const QString &operandFont,
                                          int operandSize, const QString &noteFont, int noteSize)
{
    // The code area takes no cell height, and a width of zero or less leaves its present width
    // alone.
    if (m_codeArea) {
        m_codeArea->setFonts(operandFont, operandSize, noteFont, noteSize);
        if (cellWidth > 0)
            m_codeArea->setCellWidth(cellWidth);
    }
    if (m_ladder)
        m_ladder->applyDisplaySettings(cellWidth, cellHeight, operandFont, operandSize, noteFont,
                                       noteSize);
}

void SFCRightWidget::setCellTitle(const QString &title)
{
    if (m_ladder)
        m_ladder->setWindowTitle(title);
}

// Returns false when the user declines to replace unshown lines or when the editor's conversion
// fails. For example, a ladder whose lines failed to load returns true while untouched; after one
// element is typed the question appears, and answering No returns false before the converter is
// called.
bool SFCRightWidget::convertToCell()
{
    if (m_codeArea) {
        // The question comes last in the condition, so it appears only for an edited grid whose
        // load failed.
        if (m_codeArea->isDirty() && m_codeArea->model().loadFailed() && !replacesUnshownLines())
            return false;
        return m_codeArea->convertToLines();
    }
    if (m_ladder && m_lines) {
        // An unedited grid leaves the cell's lines as they are, so that lines which could
        // not be laid out survive, and the cell keeps the form its block file gave it.
        if (!m_ladder->isDirty())
            return true;
        if (m_loadFailed && !replacesUnshownLines())
            return false;
        if (!m_ladder->convertToCell())
            return false;
        // The lines now come from the grid, so the next conversion has nothing unshown to ask
        // about.
        m_loadFailed = false;
        m_dirty = false;
        return true;
    }
    // Without an editor there is nothing to convert: the cell keeps its lines.
    return m_lines != nullptr;
}

// The grid of lines that could not be laid out starts empty: converting what was typed
// there puts it in place of those lines, so the user is asked first.
bool SFCRightWidget::replacesUnshownLines()
{
    // Any answer other than Yes, closing the box included, counts as a refusal and keeps the
    // lines.
    return tv::ui::question(this, tr("Warning"),
                            tr("The instruction lines of this code could not be laid out as a "
                               "ladder diagram, so the diagram does not hold them.\nConverting "
                               "replaces those lines with the diagram. Replace them?"),
                            QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool SFCRightWidget::isDirty() const
{
    if (m_codeArea)
        return m_codeArea->isDirty();
    if (m_ladder)
        return m_ladder->isDirty();
    // Reached only without an editor; otherwise the editor's own state decides and m_dirty is not
    // consulted.
    return m_dirty;
}

void SFCRightWidget::setDirty(bool dirty)
{
    m_dirty = dirty;
    if (m_codeArea)
        m_codeArea->setFrameGrey(dirty);
    if (m_ladder)
        m_ladder->setDirty(dirty);
}

void SFCRightWidget::selectFirstCell()
{
    if (m_codeArea)
        m_codeArea->selectFirstCell();
    if (m_ladder)
        m_ladder->selectFirstCell();
}

void SFCRightWidget::insertInstruction(int id, bool inStepChart)
{
    if (m_codeArea)
        m_codeArea->insertInstruction(id, inStepChart);
    if (m_ladder)
        m_ladder->insertInstruction(id, inStepChart);
}

void SFCRightWidget::copy()
{
    if (m_codeArea)
        m_codeArea->copy();
    if (m_ladder)
        m_ladder->copySelection();
}

void SFCRightWidget::cut()
{
    if (m_codeArea)
        m_codeArea->cut();
    if (m_ladder)
        m_ladder->cutSelection();
}

void SFCRightWidget::paste()
{
    if (m_codeArea)
        m_codeArea->paste();
    if (m_ladder)
        m_ladder->paste();
}

void SFCRightWidget::deleteSelection()
{
    if (m_codeArea)
        m_codeArea->deleteSelection();
    if (m_ladder)
        m_ladder->deleteSelection();
}

void SFCRightWidget::insertRow()
{
    if (m_codeArea)
        m_codeArea->insertRow();
    if (m_ladder)
        m_ladder->insertRow();
}

void SFCRightWidget::deleteRow()
{
    if (m_codeArea)
        m_codeArea->deleteRows();
    if (m_ladder)
        m_ladder->deleteRow();
}

void SFCRightWidget::insertLeftVLine()
{
    if (m_codeArea)
        m_codeArea->insertLeftVerticalLineCommand();
    if (m_ladder)
        m_ladder->insertLeftVLine();
}

void SFCRightWidget::deleteLeftVLine()
{
    if (m_codeArea)
        m_codeArea->deleteLeftVerticalLine();
    if (m_ladder)
        m_ladder->deleteLeftVLine();
}

void SFCRightWidget::undo()
{
    if (m_codeArea)
        m_codeArea->undo();
    if (m_ladder)
        m_ladder->undo();
}

void SFCRightWidget::redo()
{
    if (m_codeArea)
        m_codeArea->redo();
    if (m_ladder)
        m_ladder->redo();
}

void SFCRightWidget::resetMonitor()
{
    if (m_codeArea)
        m_codeArea->resetMonitor();
    if (m_ladder)
        m_ladder->resetMonitor();
}

void SFCRightWidget::startMonitor()
{
    if (m_codeArea)
        m_codeArea->startMonitor();
    if (m_ladder)
        m_ladder->startMonitor();
}

void SFCRightWidget::stopMonitor()
{
    if (m_codeArea)
        m_codeArea->stopMonitor();
    if (m_ladder)
        m_ladder->stopMonitor();
}

void SFCRightWidget::writeRegData()
{
    if (m_codeArea)
        m_codeArea->openWriteRegisterDialog();
    if (m_ladder)
        m_ladder->showWriteRegDialog();
}

QWidget *SFCRightWidget::writeRegisterDialog() const
{
    // Null with the ladder, so callers have to check the result.
    return m_codeArea ? m_codeArea->writeRegisterDialog() : nullptr;
}

void SFCRightWidget::clearUndoStack()
{
    if (m_codeArea)
        m_codeArea->undoStack()->clear();
    if (m_ladder)
        m_ladder->clearUndoStack();
}

void SFCRightWidget::clearLadder()
{
    // A null list unbinds the code area from the cell's lines, while the kind and number stay as
    // showCell last set them.
    if (m_codeArea)
        m_codeArea->showCell(m_kind, m_number, nullptr, false);
    if (m_ladder) {
        m_ladder->clearGrid();
        // Cleared after the grid, so that undo cannot bring the removed elements back.
        m_ladder->clearUndoStack();
    }
}

void SFCRightWidget::getMonitorList(QList<VARIABLE> &list)
{
    if (m_codeArea)
        m_codeArea->getMonitorList(list);
    if (m_ladder)
        m_ladder->getMonitorList(list);
}

// With the code area nothing happens and found keeps the caller's value, so it has to be set
// before the call. The same holds for done in the replace methods.
void SFCRightWidget::find(const QString &text, bool &found)
{
    if (m_ladder)
        m_ladder->find(text, found);
}

void SFCRightWidget::findAll(const QString &text, QList<FIND_RESULT> &hits)
{
    if (m_ladder)
        m_ladder->findAll(text, hits);
}

void SFCRightWidget::replace(const QString &from, const QString &to, bool &done)
{
    if (m_ladder)
        m_ladder->replace(from, to, done);
}

void SFCRightWidget::replaceAll(const QString &from, const QString &to, bool &done)
{
    if (m_ladder)
        m_ladder->replaceAll(from, to, done);
}

void SFCRightWidget::gotoPos(int row, int column)
{
    if (m_ladder)
        m_ladder->gotoCell(row, column);
    else if (m_codeArea)
        m_codeArea->gotoCell(row, column);
}

void SFCRightWidget::replaceOperand(const OperandRename &rename, bool)
{
    // The window renames the lines of every cell; the editor renames its grid in place
    // with the records of its history (the step ladder its copied cells too), so that no
    // undo or redo brings the old name back. A grid in step with its cell's lines stays
    // so: the lines took the same rename.
    if (m_ladder)
        m_ladder->replaceOperand(rename);
    if (m_codeArea) {
        CodeAreaModel &grid = m_codeArea->model();
        // Read before the rename, which counts as a change to the grid. If it was false, it is put
        // back to false afterwards, and a grid that matched its lines is not taken for an edited
        // one.
        const bool unconverted = grid.isUnconverted();
        if (grid.renameOperand(rename)) {
            grid.setUnconverted(unconverted);
            m_codeArea->refresh();
        }
        // Runs even when the grid held no match: a name already deleted from the grid can still
        // sit in an undo record.
        renameUndoRecords(*m_codeArea->undoStack(), rename);
    }
}

void SFCRightWidget::collectInstructionUses(const QString &text, QStringList &out) const
{
    // Only edits not yet converted: the window reads every cell's lines itself.
    if (!isDirty())
        return;
    if (m_ladder)
        m_ladder->collectInstructionUses(text, out);
    if (m_codeArea)
        m_codeArea->model().collectOperandUses(text, out);
}

bool SFCRightWidget::pasteInstructionList(const QList<QStringList> &block)
{
    // False tells the caller that nothing was pasted here, as with the code area or a ladder that
    // is hidden, be it only through a hidden parent.
    return m_ladder && m_ladder->isVisible() && m_ladder->pasteInstructionList(block);
}

void SFCRightWidget::editElementNote()
{
    if (m_ladder)
        m_ladder->editNote();
}
