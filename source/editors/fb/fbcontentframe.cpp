#include "fbcontentframe.h"

#include "communication.h"
#include "fbcodearea.h"
#include "fblistitem.h"
#include "fbparamatertable.h"
#include "globalstate.h"
#include "ladderhost.h"
#include "plc.h"
#include "vl408/vl408variable.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>

fbContentFrame::fbContentFrame(int codeMode, bool isMainProgram, QWidget *parent)
    : QFrame(parent)
    , m_defaultNetworkCount(isMainProgram ? 15 : 10)
{
    m_body.codeMode = codeMode;
    int rowHeight = 0;
    ladderEditorHost::current().cellSize(m_cellWidth, rowHeight);
    m_cellWidth = std::max(40, m_cellWidth);

    m_selectionStrip = new QWidget(this);
    m_selectionStrip->setFixedWidth(20);
    m_selectionStrip->setMouseTracking(true);
    m_scrollArea = new QScrollArea(this);
    m_codeFrame = new QFrame;
    m_codeFrame->setObjectName(QStringLiteral("CodeFrame"));
    m_codeFrame->setStyleSheet(QStringLiteral("QFrame#CodeFrame{border-left: 2px solid "
                                              "black;border-right: none;border-top: "
                                              "none;border-bottom: none}"));
    m_scrollArea->setWidget(m_codeFrame);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_selectionStrip);
    layout->addWidget(m_scrollArea);

    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &fbContentFrame::onScroll);
    setObjectName(QStringLiteral("ContentWidget"));
    setStyleSheet(QStringLiteral("QFrame#ContentWidget{border: 1px solid #828790;}"));
    m_undoStack = new QUndoStack(this);
    connect(m_undoStack, &QUndoStack::canUndoChanged, this, &fbContentFrame::onCanUndoSlot);
    connect(m_undoStack, &QUndoStack::canRedoChanged, this, &fbContentFrame::onCanRedoSlot);
    setFocusPolicy(Qt::ClickFocus);
    setAcceptDrops(true);

    m_monitorTimer = new QTimer(this);
    connect(m_monitorTimer, &QTimer::timeout, this, &fbContentFrame::onMonitorTimtOut);
    m_scrollTimer = new QTimer(this);
    m_scrollTimer->setSingleShot(true);
    m_scrollTimer->setInterval(100);
    connect(m_scrollTimer, &QTimer::timeout, this, &fbContentFrame::onScrTimeOut);
    resetToDefault();
}

fbContentFrame::~fbContentFrame()
{
    qDeleteAll(m_items);
    m_items.clear();
}

void fbContentFrame::setBody(fbbody::Body &&body)
{
    m_body = std::move(body);
    rebuildItems();
}

void fbContentFrame::resetToDefault()
{
    const int mode = m_body.codeMode;
    m_body = fbbody::Body();
    m_body.codeMode = mode;
    m_body.resetToDefault(m_defaultNetworkCount);
    for (const auto &n : m_body.networks)
        n->height = mode == 0 ? fbCodeArea::kRowHeight + fbCodeArea::kBaseHeight + 1
                              : fbCodeArea::kBaseHeight;
    rebuildItems();
}

QStringList fbContentFrame::tableCells() const
{
    if (!m_paramTable)
        return m_body.tableCells;
    QStringList cells;
    m_paramTable->rowsAsStrings(cells);
    return cells;
}

bool fbContentFrame::writeBodyFile(const QString &path, const QString &title,
                                   const QString &password, bool withTable, QString *error)
{
    m_body.tableCells = tableCells();
    return fbbody::writeFile(path, title, password, m_body, withTable, error);
}

void fbContentFrame::focusCurrentNote()
{
    if (fbListItem *item = m_items.value(m_currentNetwork))
        item->focusNote();
}

fbListItem *fbContentFrame::makeItem(int index, fbbody::Network *network)
{
    auto *item = new fbListItem(index + 1, m_body.codeMode, network, m_codeFrame);
    item->setContext(this, m_scrollArea);
    item->codeArea()->setVariableTable(m_paramTable);
    connect(item, &fbListItem::resizeCodeArea, this, &fbContentFrame::onResizeCodeArea);
    connect(item, &fbListItem::currentFcousChangedListItem, this,
            &fbContentFrame::setCurrentFocusPos);
    return item;
}

void fbContentFrame::rebuildItems()
{
    qDeleteAll(m_items);
    m_items.clear();
    for (size_t i = 0; i < m_body.networks.size(); ++i)
        m_items << makeItem(int(i), m_body.networks[i].get());
    onResizeCodeArea();
    m_currentNetwork = 0;
    m_currentRow = 0;
    m_currentColumn = 0;
    if (!m_items.isEmpty() && m_body.codeMode == 0)
        m_items.first()->codeArea()->setCursorPos(0, 0);
}

void fbContentFrame::onResizeCodeArea()
{
    if (m_deferLayout > 0) {
        m_layoutPending = true;
        return;
    }
    int y = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        fbListItem *item = m_items.at(i);
        item->move(2, y);
        item->setNumber(i + 1);
        item->show();
        y += item->height();
    }
    m_codeFrame->setFixedSize(m_cellWidth * 32 + 1 + 2, std::max(y, 1));
}

void fbContentFrame::setParamTable(fbParamaterTable *table)
{
    m_paramTable = table;
    if (table && !m_body.tableCells.isEmpty())
        table->loadRows(m_body.tableCells);
    for (fbListItem *item : qAsConst(m_items))
        item->codeArea()->setVariableTable(table);
}

void fbContentFrame::retranslate()
{
    for (fbListItem *item : qAsConst(m_items))
        item->retranslate();
}

int fbContentFrame::bytesBefore() const
{
    return 0;
}

void fbContentFrame::setCurrentFocusPos(int No, int Row, int Col)
{
    m_currentNetwork = No - 1;
    m_currentRow = Row;
    m_currentColumn = Col;
    showEditPositionBytes(No, Row + 1, Col + 1, bytesBefore(), 0);
    QScrollBar *h = m_scrollArea->horizontalScrollBar();
    if (Col == 0)
        h->setValue(0);
    else if (Col == 31)
        h->setValue(h->maximum());
    else if (Col * m_cellWidth < h->value())
        h->setValue(Col * m_cellWidth);
    else if ((Col + 1) * m_cellWidth >= h->value() + h->pageStep())
        h->setValue((Col + 1) * m_cellWidth - h->pageStep());
    if (m_currentNetwork >= 0 && m_currentNetwork < m_items.size()) {
        int target = 0;
        for (int i = 0; i < m_currentNetwork; ++i)
            target += m_items.at(i)->height();
        target += m_items.at(m_currentNetwork)->headerHeight() +
                  (m_body.codeMode == 0 ? Row * kRowHeight : Row * 16);
        QScrollBar *v = m_scrollArea->verticalScrollBar();
        if (target < v->value() || target >= v->value() + v->pageStep())
            v->setValue(target);
    }
    if (m_body.codeMode != 0)
        return;
    for (fbListItem *item : qAsConst(m_items)) {
        if (item->number() == No) {
            item->unfold();
            if (item->codeArea()->rowCount() < Row)
                m_currentRow = 0;
            item->codeArea()->setCursorPos(m_currentRow, Col);
        } else {
            item->codeArea()->setCursorPos(-1, -1);
        }
    }
}

void fbContentFrame::selectAllNetworks()
{
    if (m_items.isEmpty())
        return;
    m_allSelected = true;
    for (fbListItem *item : qAsConst(m_items))
        item->setSelectedLook();
    if (fbListItem *item = m_items.value(m_currentNetwork))
        item->codeArea()->setCursorPos(-1, -1);
}

void fbContentFrame::clearNetworkSelection()
{
    for (fbListItem *item : qAsConst(m_items))
        item->setNormalLook();
    m_allSelected = false;
}

void fbContentFrame::clearPartSelection()
{
    for (fbListItem *item : qAsConst(m_items))
        item->setNormalLook();
    m_partSelecting = false;
}

void fbContentFrame::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier && (m_allSelected || m_partSelecting)) {
        clearNetworkSelection();
        clearPartSelection();
        if (fbListItem *item = m_items.value(m_currentNetwork))
            item->codeArea()->setCursorPos(m_currentRow, m_currentColumn);
    }
}

void fbContentFrame::focusInEvent(QFocusEvent *event)
{
    QFrame::focusInEvent(event);
    if (fbListItem *item = m_items.value(m_currentNetwork))
        item->codeArea()->setFocus(Qt::OtherFocusReason);
}

void fbContentFrame::undo()
{
    m_undoStack->undo();
    if (m_monitoring)
        resetMonitor();
}

void fbContentFrame::redo()
{
    m_undoStack->redo();
    if (m_monitoring)
        resetMonitor();
}

void fbContentFrame::onCanUndoSlot(bool)
{
    setProjectModified();
}

void fbContentFrame::onCanRedoSlot(bool) {}

void fbContentFrame::startMonitor()
{
    m_monitorTimer->start(100);
    m_monitoring = true;
    for (fbListItem *item : qAsConst(m_items))
        item->codeArea()->setMonitoring(true);
}

void fbContentFrame::stopMonitor()
{
    m_monitoring = false;
    for (fbListItem *item : qAsConst(m_items))
        item->codeArea()->setMonitoring(false);
    m_monitorTimer->stop();
    m_scrollTimer->stop();
}

void fbContentFrame::resetMonitor()
{
    for (fbListItem *item : qAsConst(m_items))
        item->codeArea()->resetMonitor();
}

QList<QPair<int, int>> fbContentFrame::visibleRows() const
{
    QList<QPair<int, int>> rows;
    if (m_body.codeMode != 0)
        return rows;
    const int v = m_scrollArea->verticalScrollBar()->value();
    const int H = m_scrollArea->viewport()->height();
    int t = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        const fbListItem *item = m_items.at(i);
        const int b = t + item->height();
        if (!item->isFolded()) {
            const int h = item->headerHeight();
            if (v + h < b) {
                const int count = item->codeArea()->rowCount();
                for (int j = 0; j < count; ++j) {
                    const int rowBottom = t + h + (j + 1) * kRowHeight;
                    if (rowBottom > v)
                        rows << qMakePair(i, j);
                    if (rowBottom > v + H)
                        return rows;
                }
            } else if (v + H < b) {
                return rows;
            }
        }
        t = b;
        if (t > v + H)
            break;
    }
    return rows;
}

void fbContentFrame::getMonitorList(QList<VARIABLE> &list)
{
    bool first = true;
    for (const auto &r : visibleRows()) {
        m_items.at(r.first)->codeArea()->getMonitorList(r.second, first, list);
        first = false;
    }
}

void fbContentFrame::onMonitorTimtOut()
{
    bool first = true;
    for (const auto &r : visibleRows()) {
        m_items.at(r.first)->codeArea()->refreshMonitorRow(r.second, first);
        first = false;
    }
}

void fbContentFrame::onScroll(int)
{
    if (m_monitoring && isMonitoring()) {
        // Polling pauses while the user scrolls.
        if (communication *c = communication::instance())
            c->stopThread();
        m_monitorTimer->stop();
        m_scrollTimer->start();
    }
}

void fbContentFrame::onScrTimeOut()
{
    // The rows now in view are the ones the controller is asked for.
    QList<VARIABLE> list;
    getMonitorList(list);
    if (specificPLC *plc = specificPLC::instance())
        plc->addrUpdate(list);
    if (communication *c = communication::instance())
        c->monitorOnLine();
    if (m_monitoring)
        m_monitorTimer->start(100);
}
