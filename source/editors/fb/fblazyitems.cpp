// The network list makes an item's widgets only when the network comes into view (or an
// operation asks for its item): a body of a thousand networks opens at the cost of the
// few on the screen. Networks without an item are placed by the heights their content
// gives, the same heights their items take once made.
#include "fbcontentframe.h"

#include "codeareamodel.h"
#include "fbcodearea.h"
#include "fblistitem.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QFontMetrics>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

// Rows above and below the viewport made in advance, so that a scroll step shows made
// items.
constexpr int kMakeAhead = 200;
// Items within this many viewport heights of the view are kept when others are let go.
constexpr int kKeepScreens = 3;

int noteLineCount(const QString &note)
{
    return int(note.count(QLatin1Char('\n'))) + 1;
}

} // namespace

fbListItem *fbContentFrame::item(int index) const
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    if (fbListItem *made = m_items.at(index))
        return made;
    return const_cast<fbContentFrame *>(this)->ensureItem(index);
}

void fbContentFrame::applyDisplaySettings(int cellWidth, const QString &registerFont,
                                          int registerSize, const QString &noteFont, int noteSize)
{
    m_cellWidth = std::max(40, cellWidth);
    for (fbListItem *made : qAsConst(m_items)) {
        if (!made)
            continue;
        made->setCellWidth(m_cellWidth);
        made->codeArea()->setFonts(registerFont, registerSize, noteFont, noteSize);
    }
    onResizeCodeArea();
}

fbListItem *fbContentFrame::ensureItem(int index)
{
    if (index < 0 || index >= m_items.size() || size_t(index) >= m_body.networks.size())
        return nullptr;
    if (fbListItem *made = m_items.at(index))
        return made;
    fbListItem *made = makeItem(index, m_body.networks[size_t(index)].get());
    m_items[index] = made;
    const bool placed = m_deferLayout == 0 && m_tops.size() == m_items.size() + 1;
    made->move(2, placed ? m_tops.at(index) : networkTop(index));
    made->show();
    // An estimated height (instruction-list text) gives way to the item's own.
    if (placed && m_tops.at(index + 1) - m_tops.at(index) != made->height())
        onResizeCodeArea();
    return made;
}

int fbContentFrame::createdItemCount() const
{
    return int(std::count_if(m_items.cbegin(), m_items.cend(),
                             [](const fbListItem *i) { return i != nullptr; }));
}

bool fbContentFrame::isNetworkFolded(int index) const
{
    if (const fbListItem *made = m_items.value(index))
        return made->isFolded();
    return size_t(index) < m_body.networks.size() && m_body.networks[size_t(index)]->shownFolded;
}

void fbContentFrame::setNetworkFolded(int index, bool folded)
{
    if (index < 0 || size_t(index) >= m_body.networks.size())
        return;
    if (fbListItem *made = m_items.value(index)) {
        if (made->isFolded() != folded)
            made->foldCheck()->click();
        return;
    }
    fbbody::Network &n = *m_body.networks[size_t(index)];
    n.shownFolded = folded;
    n.folded = folded;
    onResizeCodeArea();
}

int fbContentFrame::networkHeaderHeight(int index) const
{
    if (const fbListItem *made = m_items.value(index))
        return made->headerHeight();
    if (size_t(index) >= m_body.networks.size())
        return 0;
    const fbbody::Network &n = *m_body.networks[size_t(index)];
    if (n.shownFolded)
        return fbListItem::kHeaderBaseHeight;
    const int lines = n.noteCollapsed ? 1 : noteLineCount(n.note);
    return (lines - 1) * fbListItem::kNoteLineHeight + fbListItem::kNoteLineBox + 32;
}

int fbContentFrame::networkHeight(int index) const
{
    if (const fbListItem *made = m_items.value(index))
        return made->height();
    if (size_t(index) >= m_body.networks.size())
        return 0;
    const fbbody::Network &n = *m_body.networks[size_t(index)];
    if (n.shownFolded)
        return fbListItem::kHeaderBaseHeight + 10;
    int area = 0;
    if (m_body.codeMode == 0) {
        area = n.grid->rowCount() * fbCodeArea::kRowHeight + fbCodeArea::kBaseHeight + 1;
    } else if (n.height > 0) {
        area = std::max(n.height, fbCodeArea::kBaseHeight);
    } else {
        // The text's own height is known once its item is made.
        const int lines = noteLineCount(n.text);
        area = std::max(fbCodeArea::kTextPadding + 8 + lines * QFontMetrics(font()).lineSpacing(),
                        fbCodeArea::kBaseHeight);
    }
    return networkHeaderHeight(index) + area;
}

int fbContentFrame::networkTop(int index) const
{
    if (m_deferLayout == 0 && !m_layoutPending && m_tops.size() == m_items.size() + 1 &&
        index >= 0 && index < m_tops.size())
        return m_tops.at(index);
    int y = 0;
    for (int i = 0; i < index && i < m_items.size(); ++i)
        y += networkHeight(i);
    return y;
}

int fbContentFrame::networkAtY(int y) const
{
    if (m_items.isEmpty() || y < 0)
        return m_items.isEmpty() ? -1 : 0;
    if (m_tops.size() == m_items.size() + 1) {
        if (y >= m_tops.last())
            return -1;
        const auto it = std::upper_bound(m_tops.cbegin(), m_tops.cend(), y);
        return std::max(0, int(it - m_tops.cbegin()) - 1);
    }
    int top = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        top += networkHeight(i);
        if (y < top)
            return i;
    }
    return -1;
}

void fbContentFrame::onResizeCodeArea()
{
    if (m_deferLayout > 0) {
        m_layoutPending = true;
        return;
    }
    const int count = m_items.size();
    m_tops.resize(count + 1);
    int y = 0;
    for (int i = 0; i < count; ++i) {
        m_tops[i] = y;
        if (fbListItem *made = m_items.at(i)) {
            made->move(2, y);
            made->setNumber(i + 1);
            made->show();
        }
        y += networkHeight(i);
    }
    m_tops[count] = y;
    m_codeFrame->setFixedSize(m_cellWidth * 32 + 1 + 2, std::max(y, 1));
    ensureVisibleItems();
}

void fbContentFrame::ensureVisibleItems()
{
    if (m_makingItems || m_deferLayout > 0 || m_tops.size() != m_items.size() + 1 ||
        m_items.isEmpty())
        return;
    m_makingItems = true;
    const int v = m_scrollArea->verticalScrollBar()->value();
    const int H = m_scrollArea->viewport()->height();
    // Made items may be taller or shorter than estimated: the view is looked at again
    // after the layout they caused.
    for (int pass = 0; pass < 3; ++pass) {
        const int first = std::max(0, networkAtY(std::max(0, v - kMakeAhead)));
        bool relayout = false;
        for (int i = first; i < m_items.size() && m_tops.at(i) < v + H + kMakeAhead; ++i) {
            if (m_items.at(i))
                continue;
            fbListItem *made = makeItem(i, m_body.networks[size_t(i)].get());
            m_items[i] = made;
            made->move(2, m_tops.at(i));
            made->show();
            relayout = relayout || made->height() != m_tops.at(i + 1) - m_tops.at(i);
        }
        if (!relayout)
            break;
        int y = 0;
        for (int i = 0; i < m_items.size(); ++i) {
            m_tops[i] = y;
            if (fbListItem *made = m_items.at(i))
                made->move(2, y);
            y += networkHeight(i);
        }
        m_tops[m_items.size()] = y;
        m_codeFrame->setFixedSize(m_cellWidth * 32 + 1 + 2, std::max(y, 1));
    }
    m_makingItems = false;
    // A code frame grown or shrunk meanwhile may have moved the view.
    if (m_scrollArea->verticalScrollBar()->value() != v)
        ensureVisibleItems();
}

bool fbContentFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scrollArea->viewport() && event->type() == QEvent::Resize)
        ensureVisibleItems();
    return QFrame::eventFilter(watched, event);
}

void fbContentFrame::releaseFarItems()
{
    // Not in the middle of something that may hold an item: a layout, a dialog or menu
    // over the window (its own event loop), a drag.
    if (m_makingItems || m_deferLayout > 0 || m_stripDragging ||
        m_tops.size() != m_items.size() + 1 || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget())
        return;
    const int v = m_scrollArea->verticalScrollBar()->value();
    const int H = std::max(1, m_scrollArea->viewport()->height());
    const int keep = std::max(kKeepScreens * H, 2000);
    const QWidget *focus = QApplication::focusWidget();
    for (int i = 0; i < m_items.size(); ++i) {
        fbListItem *made = m_items.at(i);
        if (!made || i == m_currentNetwork)
            continue;
        if (m_tops.at(i + 1) > v - keep && m_tops.at(i) < v + H + keep)
            continue;
        if (focus && made->isAncestorOf(focus))
            continue;
        fbCodeArea *area = made->codeArea();
        // What only the widgets hold: a cell block, and the typing undo of the texts.
        if (area->selectionCells().size() > 1 || area->document()->isUndoAvailable() ||
            made->noteEdit()->document()->isUndoAvailable() || made->titleEdit()->isUndoAvailable())
            continue;
        m_items[i] = nullptr;
        delete made;
    }
}
