#pragma once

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
