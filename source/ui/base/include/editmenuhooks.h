#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

class QContextMenuEvent;

// What an editor asks of the Edit menu. The application's Edit menu implements it and
// the program window hands it to its editors, which keeps the editors free of the
// application layer.
class EditMenuHooks
{
public:
    virtual ~EditMenuHooks() = default;
    // Enables the ladder actions for a selected network (true) or a cell (false).
    virtual void showForLadderCell(bool networkSelected) = 0;
    // A click in an SFC step's code area: the Edit menu in its step-code state, and the
    // ladder menu and toolbar in place of the SFC ones.
    virtual void showForSfcStepCodeArea() = 0;
    virtual void popupAtCursor(QContextMenuEvent *event) = 0;
    virtual void setUndoEnabled(bool enabled) = 0;
    virtual void setRedoEnabled(bool enabled) = 0;
    virtual void setAnnotationEnabled(bool enabled) = 0;
};

// What the SFC chart view asks of the menus and toolbars around it when the user turns
// to it. The main window implements it; the chart reaches it through chartMenuHooks().
class ChartMenuHooks
{
public:
    virtual ~ChartMenuHooks() = default;
    // The SFC menu shown and the Ladder menu hidden.
    virtual void showSfcMenu() = 0;
    // The Edit menu in its chart state, the ladder toolbar disabled, the SFC menu and
    // toolbar enabled as sfcEnabled (a ladder-only block has no chart to draw).
    virtual void showForSfcChart(bool sfcEnabled) = 0;
    virtual bool sfcToolsEnabled() const = 0;
    virtual EditMenuHooks *editMenu() = 0;
};

namespace tv {
// Whether editor is the one the user works in: its window's focus is in it (or nowhere
// yet). The Edit menu's Undo and Redo follow an editor's stack only then, so an editor
// changed in the background (a program rebuilt by Compile All, a step's code area emptied
// as the chart shows another cell) leaves them to the editor in use.
inline bool editorInUse(const QWidget *editor)
{
    if (!editor)
        return false;
    const QWidget *focus = editor->window()->focusWidget();
    return !focus || focus == editor || editor->isAncestorOf(focus);
}

// Whether editor is shown in the window the MDI area has current: the status bar shows
// that window's position and counts, wherever the focus is (a dialog just closed, a dock).
inline bool editorShownCurrent(const QWidget *editor)
{
    if (!editor || !editor->isVisible())
        return false;
    for (const QWidget *w = editor->parentWidget(); w; w = w->parentWidget())
        if (const auto *sub = qobject_cast<const QMdiSubWindow *>(w))
            return sub->mdiArea() && sub->mdiArea()->currentSubWindow() == sub;
    return false;
}

// The main window sets it while it lives; null without one (the chart then asks nothing).
inline ChartMenuHooks *&chartMenuHooks()
{
    static ChartMenuHooks *hooks = nullptr;
    return hooks;
}
} // namespace tv
