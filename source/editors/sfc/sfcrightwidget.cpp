#include "sfcrightwidget.h"

#include <QHBoxLayout>

SFCRightWidget::SFCRightWidget(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setAutoFillBackground(true);
}

bool SFCRightWidget::hasFocus() const
{
    return m_editor && m_editor->hasFocus();
}

void SFCRightWidget::showCell(int kind, int number, QStringList *lines, bool live)
{
    Q_UNUSED(live)
    m_kind = kind;
    m_number = number;
    m_lines = lines;
    m_dirty = false;
}

bool SFCRightWidget::convertToCell()
{
    // Without an editor there is nothing to convert: the cell keeps its lines.
    return m_lines != nullptr;
}

void SFCRightWidget::insertInstruction(int id, bool inStepChart)
{
    Q_UNUSED(id)
    Q_UNUSED(inStepChart)
}

void SFCRightWidget::getMonitorList(QList<VARIABLE> &list)
{
    Q_UNUSED(list)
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
