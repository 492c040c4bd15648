#include "sfcrightwidget.h"

#include "plc.h"
#include "sfcrighttablewidgetrz50.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QUndoStack>

SFCRightWidget::SFCRightWidget(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setAutoFillBackground(true);
    if (isRZ50Series()) {
        auto *area = new QScrollArea(this);
        m_codeArea = new SFCRightTableWidgetRZ50(area);
        area->setWidget(m_codeArea);
        m_codeArea->setScrollArea(area);
        m_layout->addWidget(area);
        m_editor = m_codeArea;
        connect(m_codeArea, &SFCRightTableWidgetRZ50::updateMonitorAddr, this,
                &SFCRightWidget::updateMonitorAddr);
    }
}

bool SFCRightWidget::hasFocus() const
{
    return m_editor && m_editor->hasFocus();
}

void SFCRightWidget::showCell(int kind, int number, QStringList *lines, bool live)
{
    m_kind = kind;
    m_number = number;
    m_lines = lines;
    m_dirty = false;
    if (m_codeArea)
        m_codeArea->showCell(kind, number, lines, live);
}

bool SFCRightWidget::convertToCell()
{
    if (m_codeArea)
        return m_codeArea->convertToLines();
    // Without an editor there is nothing to convert: the cell keeps its lines.
    return m_lines != nullptr;
}

bool SFCRightWidget::isDirty() const
{
    return m_codeArea ? m_codeArea->isDirty() : m_dirty;
}

void SFCRightWidget::setDirty(bool dirty)
{
    m_dirty = dirty;
    if (m_codeArea)
        m_codeArea->setFrameGrey(dirty);
}

void SFCRightWidget::selectFirstCell()
{
    if (m_codeArea)
        m_codeArea->selectFirstCell();
}

void SFCRightWidget::insertInstruction(int id, bool inStepChart)
{
    if (m_codeArea)
        m_codeArea->insertInstruction(id, inStepChart);
}

void SFCRightWidget::copy()
{
    if (m_codeArea)
        m_codeArea->copy();
}

void SFCRightWidget::cut()
{
    if (m_codeArea)
        m_codeArea->cut();
}

void SFCRightWidget::paste()
{
    if (m_codeArea)
        m_codeArea->paste();
}

void SFCRightWidget::deleteSelection()
{
    if (m_codeArea)
        m_codeArea->deleteSelection();
}

void SFCRightWidget::insertRow()
{
    if (m_codeArea)
        m_codeArea->insertRow();
}

void SFCRightWidget::deleteRow()
{
    if (m_codeArea)
        m_codeArea->deleteRows();
}

void SFCRightWidget::insertLeftVLine()
{
    if (m_codeArea)
        m_codeArea->insertLeftVerticalLineCommand();
}

void SFCRightWidget::deleteLeftVLine()
{
    if (m_codeArea)
        m_codeArea->deleteLeftVerticalLine();
}

void SFCRightWidget::undo()
{
    if (m_codeArea)
        m_codeArea->undo();
}

void SFCRightWidget::redo()
{
    if (m_codeArea)
        m_codeArea->redo();
}

void SFCRightWidget::resetMonitor()
{
    if (m_codeArea)
        m_codeArea->resetMonitor();
}

void SFCRightWidget::startMonitor()
{
    if (m_codeArea)
        m_codeArea->startMonitor();
}

void SFCRightWidget::stopMonitor()
{
    if (m_codeArea)
        m_codeArea->stopMonitor();
}

void SFCRightWidget::writeRegData()
{
    if (m_codeArea)
        m_codeArea->openWriteRegisterDialog();
}

QWidget *SFCRightWidget::writeRegisterDialog() const
{
    return m_codeArea ? m_codeArea->writeRegisterDialog() : nullptr;
}

void SFCRightWidget::clearUndoStack()
{
    if (m_codeArea)
        m_codeArea->undoStack()->clear();
}

void SFCRightWidget::clearLadder()
{
    if (m_codeArea)
        m_codeArea->showCell(m_kind, m_number, nullptr, false);
}

void SFCRightWidget::getMonitorList(QList<VARIABLE> &list)
{
    if (m_codeArea)
        m_codeArea->getMonitorList(list);
}

void SFCRightWidget::find(const QString &text, bool &found)
{
    Q_UNUSED(text)
    Q_UNUSED(found)
}

void SFCRightWidget::findAll(const QString &text, QList<FIND_RESULT> &hits)
{
    Q_UNUSED(text)
    Q_UNUSED(hits)
}

void SFCRightWidget::replace(const QString &from, const QString &to, bool &done)
{
    Q_UNUSED(from)
    Q_UNUSED(to)
    Q_UNUSED(done)
}

void SFCRightWidget::replaceAll(const QString &from, const QString &to, bool &done)
{
    Q_UNUSED(from)
    Q_UNUSED(to)
    Q_UNUSED(done)
}

void SFCRightWidget::gotoPos(int row, int column)
{
    Q_UNUSED(row)
    Q_UNUSED(column)
}

void SFCRightWidget::replaceOperand(const QString &oldText, const QString &newText)
{
    Q_UNUSED(oldText)
    Q_UNUSED(newText)
}

void SFCRightWidget::collectInstructionUses(const QString &text, QStringList &out) const
{
    Q_UNUSED(text)
    Q_UNUSED(out)
}

void SFCRightWidget::pasteInstructionList(const QList<QStringList> &block)
{
    Q_UNUSED(block)
}
