/*
 * Hosts the cross-reference view and forwards the area's calls to it: filling, renaming, searching
 * and cursor moves. The view exists only after initWnd, and until then the forwarded calls do
 * nothing. Focus on the window or on one of its three tables ends in tookFocus, which switches off
 * Undo and Redo and shows the cursor position again. An activated use leaves through
 * skipToProgramWnd with the name of the program to open.
 */
#include "crosswnd.h"

#include "crossrefview.h"

#include "editmenuhooks.h"
#include "findoptions.h"
#include "globalstate.h"
#include "middlewin.h"
#include "plc.h"
#include "programwnd.h"
#include "wndkindprovider.h"

#include <QEvent>
#include <QTableWidget>

crossWnd::crossWnd(const QString &title, QWidget *parent, MiddleWin *area)
    : MdiWindowBase(title, parent)
    , m_area(area)
{}

void crossWnd::initWnd()
{
    // A second call keeps the view with its contents and avoids connecting its signals twice.
    if (m_view)
        return;
    m_view = new CrossRefView(this);
    // The rule is appended to the view's own style sheet, since setting it alone would discard the
    // rules already there.
    m_view->setStyleSheet(m_view->styleSheet() +
                          QStringLiteral("CrossRefView{background: white;}"));
    setWidget(m_view);
    // The focus lands in a table, not in the window itself.
    for (QWidget *w : {static_cast<QWidget *>(m_view->usageTable()),
                       static_cast<QWidget *>(m_view->byteUsageTable()),
                       static_cast<QWidget *>(m_view->bitUsageTable())})
        w->installEventFilter(this);
    connect(m_view, &CrossRefView::currentCellChanged, this, &crossWnd::tableIndexChange);
    connect(m_view, &CrossRefView::useActivated, this, &crossWnd::useActivated);
}

void crossWnd::addBlockReferences(const QString &blockName, const QList<CrossRefEntry> &entries,
                                  bool networkBased, int network)
{
    if (!m_view)
        return;
    // A blocked program or an encrypted project shows none of its uses.
    if (m_area &&
        m_area->getWndLockState(networkBased ? WND_FUNCTION_BLOCK : WND_PROGRAM, blockName) > 0)
        return;
    m_view->setBlockReferences(blockName, entries, networkBased, network);
}

void crossWnd::clear()
{
    if (m_view)
        m_view->clear();
}

void crossWnd::refreshUsageTab()
{
    if (m_view)
        m_view->refreshUsageTab();
}

void crossWnd::removeBlock(const QString &block)
{
    if (m_view)
        m_view->removeBlock(block);
}

void crossWnd::renameBlock(const QString &oldName, const QString &newName)
{
    if (m_view)
        m_view->renameBlock(oldName, newName);
}

void crossWnd::renameOperand(const QString &oldText, const QString &newText)
{
    if (m_view)
        m_view->renameOperand(oldText, newText);
}

void crossWnd::resolveNames()
{
    if (m_view)
        m_view->resolveNames();
}

void crossWnd::onWindowActivated()
{
    // Runs the tab-change handling for the tab already shown, because activating the window
    // switches no tab and would not trigger it.
    if (m_view)
        m_view->onTabChanged(m_view->tabs()->currentIndex());
}

void crossWnd::retranslate()
{
    if (m_view)
        m_view->retranslate();
}

void crossWnd::find(const QString &text, bool &found)
{
    if (!m_view)
        return;
    // The options are read on each search, so a change in them applies from the next call. Before
    // initWnd, found keeps the value the caller gave it.
    const tv::FindOptions o = tv::currentFindOptions();
    m_view->find(text, o.findType, o.findDirection == 2, o.loopLookup, found);
}

void crossWnd::findAll(const QString &text, QList<FIND_RESULT> &hits)
{
    if (m_view)
        m_view->findAll(text, tv::currentFindOptions().findType, getWndName(), hits);
}

void crossWnd::gotoPos(int row, int column)
{
    if (m_view)
        m_view->gotoPos(row, column);
}

void crossWnd::gotoIndex(int row, int column)
{
    if (m_view)
        m_view->gotoIndex(row, column);
}

void crossWnd::toStartPosRow()
{
    if (m_view)
        m_view->toStartPosRow();
}

void crossWnd::toEndPosRow()
{
    if (m_view)
        m_view->toEndPosRow();
}

void crossWnd::toStartPosAll()
{
    if (m_view)
        m_view->toStartPosAll();
}

void crossWnd::toEndPosAll()
{
    if (m_view)
        m_view->toEndPosAll();
}

void crossWnd::focusInEvent(QFocusEvent *)
{
    tookFocus();
}

bool crossWnd::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        tookFocus();
    // The filter only observes: the base class's answer is returned, so the table still receives
    // its focus event.
    return MdiWindowBase::eventFilter(watched, event);
}

void crossWnd::tookFocus()
{
    // Nothing here undoes: the Undo and Redo the last editor left enabled go off.
    if (EditMenuHooks *menu = programWnd::defaultEditMenu()) {
        menu->setUndoEnabled(false);
        menu->setRedoEnabled(false);
    }
    if (m_view) {
        // The position is taken from the usage table even if another table got the focus. With no
        // current cell the index is invalid and gives row and column -1.
        const QModelIndex current = m_view->usageTable()->currentIndex();
        tableIndexChange(current.row(), current.column());
    }
}

void crossWnd::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    MdiWindowBase::changeEvent(event);
}

// Row 0, column 2 is shown as 1 and 3, while -1 for no cell stays -1 instead of becoming 0.
// Changes that arrive while the top-level window is inactive are not shown; tookFocus reports the
// position anew when the focus comes back.
void crossWnd::tableIndexChange(int currentRow, int currentColumn)
{
    // Counted from 1, as the other tables and the editors count.
    if (isActiveWindow())
        showTablePosition(currentRow < 0 ? -1 : currentRow + 1,
                          currentColumn < 0 ? -1 : currentColumn + 1);
}

// Block "FB1" in network 3 is sent as "RZ50_FB1_3" on that family; on the others the name is just
// "FB1" and the network is dropped.
void crossWnd::useActivated(const QString &block, int row, int column, int network)
{
    // On the RZ50 family the name carries the network: the function-block form the
    // area splits again.
    const QString name =
        isRZ50Series() ? QStringLiteral("RZ50_%1_%2").arg(block).arg(network) : block;
    emit skipToProgramWnd(row, column, name);
}

void registerCrossWindow()
{
    // The area is passed on because addBlockReferences asks it for lock states. The new window is
    // still empty: initWnd has to run before references are added, or they are dropped.
    MiddleWin::setWndFactory(WND_CROSS, [](const WndRequest &r) -> MdiWindowBase * {
        return new crossWnd(r.name, nullptr, r.area);
    });
}
