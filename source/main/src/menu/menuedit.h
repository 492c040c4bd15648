#pragma once

#include "editmenuhooks.h"

#include <QObject>

class ActionEdit;
class QMenu;

// The "Edit" menu over the Edit actions, switched to what the active editor needs.
class MenuEdit : public QObject, public EditMenuHooks
{
    Q_OBJECT
public:
    // With a main window as parent the menu goes into its menu bar.
    MenuEdit(ActionEdit *actions, QObject *parent = nullptr);
    ~MenuEdit() override;

    void retranslate();
    QMenu *menu() const { return m_menu; }
    ActionEdit *actionEdit() const { return m_actions; }
    int mode() const { return m_mode; }
    void setMenuVisible(bool visible);
    // The RZ50 series shows the symbol item in place of the component annotation.
    void setRz50Series(bool rz50) { m_rz50 = rz50; }

    void showForLadder();
    void showForInstructionList();

    // EditMenuHooks
    void showForLadderCell(bool networkSelected) override;
    void popupAtCursor(QContextMenuEvent *event) override;
    void setUndoEnabled(bool enabled) override;
    void setRedoEnabled(bool enabled) override;
    void setAnnotationEnabled(bool enabled) override;

private:
    ActionEdit *m_actions;
    QMenu *m_menu;
    int m_mode = 0;
    bool m_headerFlag = false;
    bool m_rz50 = false;
};
