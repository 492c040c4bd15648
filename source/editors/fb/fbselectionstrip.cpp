// The selection strip left of the networks: a press on it selects the network beside
// the pointer, a drag with the button held extends the selection to the networks passed
// over and takes it back when the pointer returns.
#include "fbcontentframe.h"

#include "fbcodearea.h"
#include "fblistitem.h"

#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

int fbContentFrame::stripContentY(const QPoint &framePos) const
{
    return m_scrollArea->viewport()->mapFrom(this, framePos).y() +
           m_scrollArea->verticalScrollBar()->value();
}

void fbContentFrame::mousePressEvent(QMouseEvent *event)
{
    for (const int i : qAsConst(m_selectedNetworks))
        if (fbListItem *made = existingItem(i))
            made->setNormalLook();
    m_stripDragging = false;
    if (event->button() != Qt::LeftButton || event->buttons() != Qt::LeftButton ||
        !m_selectionStrip->geometry().contains(event->pos()) || networkCount() == 0) {
        QFrame::mousePressEvent(event);
        return;
    }
    m_partSelecting = true;
    m_stripDragging = true;
    m_lastPointerY = 0;
    m_selectedNetworks.clear();
    int index = networkAtY(stripContentY(event->pos()));
    if (index < 0)
        index = networkCount() - 1;
    m_stripAnchor = index;
    m_lastHoverNetwork = index;
    stripSelectTo(index);
    event->accept();
}

void fbContentFrame::mouseMoveEvent(QMouseEvent *event)
{
    // Only a drag selects: a pointer passing over the strip leaves the selection alone.
    if (!m_stripDragging || !m_partSelecting || !(event->buttons() & Qt::LeftButton)) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    const int contentY = stripContentY(event->pos());
    const int index = networkAtY(contentY);
    if (index < 0)
        return;
    const int start = m_scrollArea->verticalScrollBar()->value();
    stripSelectTo(index);
    // Past the strip's ends the list scrolls on, by a quarter of the pointer's depth in
    // the network under it.
    const int y = m_selectionStrip->mapFrom(this, event->pos()).y();
    const int d = contentY - networkTop(index);
    if (y > m_selectionStrip->height() && y > m_lastPointerY)
        m_scrollArea->verticalScrollBar()->setValue(start + d / 4);
    else if (y < 0 && y < m_lastPointerY)
        m_scrollArea->verticalScrollBar()->setValue(start - d / 4);
    m_lastPointerY = y;
    m_lastHoverNetwork = index;
    event->accept();
}

void fbContentFrame::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_stripDragging = false;
    QFrame::mouseReleaseEvent(event);
}

void fbContentFrame::stripSelectTo(int index)
{
    // The selection is every network from the pressed one to the one under the pointer:
    // a fast drag that jumps networks in one step still takes those between.
    const int lo = std::min(m_stripAnchor, index);
    const int hi = std::max(m_stripAnchor, index);
    for (int k = m_selectedNetworks.size() - 1; k >= 0; --k) {
        const int i = m_selectedNetworks.at(k);
        if (i >= lo && i <= hi)
            continue;
        m_selectedNetworks.removeAt(k);
        if (fbListItem *made = existingItem(i))
            made->setNormalLook();
    }
    const int step = index >= m_stripAnchor ? 1 : -1;
    for (int i = m_stripAnchor;; i += step) {
        if (!m_selectedNetworks.contains(i)) {
            m_selectedNetworks << i;
            if (fbListItem *made = existingItem(i)) {
                made->setSelectedLook();
                if (i == m_currentNetwork)
                    made->codeArea()->setCursorPos(-1, -1);
            }
        }
        if (i == index)
            break;
    }
}
