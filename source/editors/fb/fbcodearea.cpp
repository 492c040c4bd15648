#include "fbcodearea.h"

#include "codeareapainter.h"
#include "fbbody.h"
#include "globalstate.h"
#include "instructionbaseclass.h"
#include "insdialogs.h"
#include "ladderhost.h"
#include "userinteraction.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QTextBlock>

#include <algorithm>

fbCodeArea::fbCodeArea(int networkNumber, int codeMode, fbbody::Network *network, QWidget *parent)
    : QTextEdit(parent)
    , m_network(network)
    , m_networkNumber(networkNumber)
    , m_codeMode(codeMode)
{
    int rowHeight = 0;
    ladderEditorHost::current().cellSize(m_cellWidth, rowHeight);
    m_cellWidth = std::max(40, m_cellWidth);
    ladderEditorHost::current().programFonts(m_registerFamily, m_registerSize, m_noteFamily,
                                             m_noteSize);
    setFocusPolicy(Qt::ClickFocus);
    setTabStopDistance(60);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (m_codeMode != 0) {
        setReadOnly(false);
        viewport()->setCursor(Qt::IBeamCursor);
        m_loading = true;
        setPlainText(m_network->text);
        m_loading = false;
    } else {
        setReadOnly(true);
        viewport()->setCursor(Qt::ArrowCursor);
    }
    connect(this, &QTextEdit::textChanged, this, &fbCodeArea::onTextChangedResizeCodeArea);
    fitSize();
}

int fbCodeArea::rowCount() const
{
    return m_network->grid->rowCount();
}

void fbCodeArea::setCellWidth(int width)
{
    m_cellWidth = std::max(1, width);
    fitSize();
}

void fbCodeArea::setFonts(const QString &registerFamily, int registerSize,
                          const QString &noteFamily, int noteSize)
{
    m_registerFamily = registerFamily;
    m_registerSize = registerSize;
    m_noteFamily = noteFamily;
    m_noteSize = noteSize;
    viewport()->update();
}

void fbCodeArea::fitSize()
{
    const int width = m_cellWidth * 32 + 1;
    if (m_codeMode == 0) {
        setFixedSize(width, rowCount() * kRowHeight + kBaseHeight + 1);
        return;
    }
    const int h = kTextPadding + int(document()->size().height());
    // A stored height is the network's own until its text changes.
    setFixedSize(
        width, std::max(m_loading || m_network->height <= 0 ? h : m_network->height, kBaseHeight));
}

void fbCodeArea::onTextChangedResizeCodeArea()
{
    if (m_codeMode != 1 || m_loading)
        return;
    m_network->text = toPlainText();
    const int h = std::max(kTextPadding + int(document()->size().height()), kBaseHeight);
    m_network->height = h;
    setFixedHeight(h);
    setProjectModified();
    const QTextCursor c = textCursor();
    emit currentFcousChangedCodeArea(c.blockNumber(), c.columnNumber());
}

void fbCodeArea::setCursorPos(int row, int column)
{
    if (row == m_row && column == m_column)
        return;
    m_row = row;
    m_column = column;
    viewport()->update();
}

void fbCodeArea::cursorUp()
{
    if (m_row > 0)
        --m_row;
    while (m_row > 0) {
        const codeAreaCell *cell = m_network->grid->cellAt(m_row, m_column);
        if (!cell || !cell->isCovered())
            break;
        --m_row;
    }
    viewport()->update();
    emit currentFcousChangedCodeArea(m_row, m_column);
}

void fbCodeArea::cursorDown()
{
    while (m_row < rowCount()) {
        ++m_row;
        const codeAreaCell *cell = m_network->grid->cellAt(m_row, m_column);
        if (!cell || !cell->isCovered())
            break;
    }
    viewport()->update();
    emit currentFcousChangedCodeArea(m_row, m_column);
}

void fbCodeArea::cursorLeft()
{
    if (m_column > 0)
        --m_column;
    for (const codeAreaCell *cell = m_network->grid->cellAt(m_row, m_column);
         cell && cell->isCovered() && m_row > 0; cell = m_network->grid->cellAt(m_row, m_column))
        --m_row;
    viewport()->update();
    emit currentFcousChangedCodeArea(m_row, m_column);
}

void fbCodeArea::cursorRight()
{
    if (m_column != 31)
        ++m_column;
    for (const codeAreaCell *cell = m_network->grid->cellAt(m_row, m_column);
         cell && cell->isCovered() && m_row > 0; cell = m_network->grid->cellAt(m_row, m_column))
        --m_row;
    viewport()->update();
    emit currentFcousChangedCodeArea(m_row, m_column);
}

void fbCodeArea::mousePressEvent(QMouseEvent *event)
{
    if (m_codeMode != 0) {
        QTextEdit::mousePressEvent(event);
        const QTextCursor c = textCursor();
        emit currentFcousChangedCodeArea(c.blockNumber(), c.columnNumber());
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const int row = std::max(0, (event->pos().y() - kLineHeight) / kRowHeight);
    const int column = std::clamp(event->pos().x() / m_cellWidth, 0, 31);
    m_row = std::min(row, rowCount());
    m_column = column;
    while (m_row > 0) {
        const codeAreaCell *cell = m_network->grid->cellAt(m_row, m_column);
        if (!cell || !cell->isCovered())
            break;
        --m_row;
    }
    viewport()->update();
    emit currentFcousChangedCodeArea(m_row, m_column);
}

void fbCodeArea::keyPressEvent(QKeyEvent *event)
{
    if (m_codeMode != 0) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up: cursorUp(); break;
    case Qt::Key_Down: cursorDown(); break;
    case Qt::Key_Left: cursorLeft(); break;
    case Qt::Key_Right: cursorRight(); break;
    default: event->ignore(); return;
    }
    event->accept();
}

void fbCodeArea::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    if (m_codeMode != 0)
        return;
    QPainter painter(viewport());
    if (m_row >= 0 && m_column >= 0) {
        painter.setPen(QPen(QColor(0, 0, 255), 1));
        painter.setBrush(QColor(230, 245, 255));
        painter.drawRect(
            QRect(m_column * m_cellWidth, m_row * kRowHeight + kLineHeight, m_cellWidth, kRowHeight)
                .adjusted(0, 0, -1, -1));
        painter.setBrush(Qt::NoBrush);
    }
    CodeAreaPainter::Style style;
    style.cellWidth = m_cellWidth;
    // The shared painters place a row's rung 46 pixels below the row's 72-pixel band,
    // which is this area's row top (18 pixels lower) plus 28.
    style.top = 0;
    style.operandFamily = m_registerFamily;
    style.operandSize = m_registerSize;
    style.noteFamily = m_noteFamily;
    style.noteSize = m_noteSize;
    style.monitoring = m_monitoring;
    CodeAreaPainter cells(painter, style);
    cells.paintGrid(*m_network->grid, event->rect());
}

void fbCodeArea::setMonitoring(bool on)
{
    m_monitoring = on;
    viewport()->update();
}

void fbCodeArea::resetMonitor()
{
    const CodeAreaModel &grid = *m_network->grid;
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < CodeAreaModel::kColumns; ++c)
            if (instructionBaseClass *e = grid.cellAt(r, c)->element())
                if (e->typeCode() != 0)
                    e->resetMonitor();
}

QList<const instructionBaseClass *> fbCodeArea::rowElements(int row, bool includeCovered) const
{
    QList<const instructionBaseClass *> out;
    const CodeAreaModel &grid = *m_network->grid;
    if (row < 0 || row >= grid.rowCount())
        return out;
    for (int c = 0; c < CodeAreaModel::kColumns; ++c) {
        const codeAreaCell *cell = grid.cellAt(row, c);
        if (const instructionBaseClass *e = cell->element()) {
            if (e->typeCode() != 0)
                out << e;
        } else if (includeCovered && cell->isCovered()) {
            for (int r = row - 1; r >= 0; --r) {
                const codeAreaCell *above = grid.cellAt(r, c);
                if (const instructionBaseClass *e = above->element()) {
                    if (e->typeCode() != 0 && !out.contains(e))
                        out << e;
                    break;
                }
                if (!above->isCovered())
                    break;
            }
        }
    }
    return out;
}

void fbCodeArea::getMonitorList(int row, bool includeCovered, QList<VARIABLE> &list) const
{
    for (const instructionBaseClass *e : rowElements(row, includeCovered))
        e->getMonitorList(list);
}

bool fbCodeArea::refreshMonitorRow(int row, bool includeCovered)
{
    bool changed = false;
    for (const instructionBaseClass *e : rowElements(row, includeCovered))
        changed = const_cast<instructionBaseClass *>(e)->updateMonitor() || changed;
    if (changed)
        viewport()->update();
    return changed;
}

bool fbCodeArea::editElementSymbol()
{
    if (m_codeMode != 0 || !m_network || !m_network->grid)
        return false;
    const CodeAreaModel &grid = *m_network->grid;
    if (m_row < 0 || m_row >= grid.rowCount() || m_column < 0 ||
        m_column >= CodeAreaModel::kColumns)
        return false;
    instructionBaseClass *element = grid.cellAt(m_row, m_column)->element();
    if (!element || element->typeCode() == 0)
        return false;
    editElementSymbolDlg dlg(element, this);
    ElementSymbolTable table;
    table.symbolOf = [](const QString &a) { return ladderEditorHost::current().symbolOf(a); };
    table.addressOf = [](const QString &s) {
        return ladderEditorHost::current().addressOfSymbol(s);
    };
    table.isValid = [](const QString &s) { return ladderEditorHost::current().isValidSymbol(s); };
    table.write = [](const QString &a, const QString &s) {
        ladderEditorHost::current().writeSymbol(a, s);
    };
    dlg.setSymbolTable(std::move(table));
    const QMetaObject::Connection c = connect(&dlg, &editElementSymbolDlg::updateSymbol, viewport(),
                                              qOverload<>(&QWidget::update));
    tv::ui::execDialog(&dlg);
    disconnect(c);
    viewport()->update();
    return true;
}
