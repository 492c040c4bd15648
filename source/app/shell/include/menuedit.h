#pragma once

#include "editmenuhooks.h"
#include "wndtype.h"

#include <QObject>

class ActionEdit;
class QMenu;

// The "Edit" menu over the Edit actions, switched to what the active editor needs by
// one of nine modes; editors also pop it up as their context menu.
class MenuEdit : public QObject, public EditMenuHooks
{
    Q_OBJECT
public:
    // With a main window as parent the menu goes into its menu bar (which owns it).
    MenuEdit(ActionEdit *actions, QObject *parent = nullptr);
    ~MenuEdit() override;

    void retranslate();
    QMenu *menu() const { return m_menu; }
    ActionEdit *actionEdit() const { return m_actions; }
    int mode() const { return m_mode; }
    void setMenuVisible(bool visible);

    void showForLadder();
    void showForSfcStepCode();
    void showForInstructionList();
    void showForSymbolTable();
    void showForCrossReference();
    void showForMonitorOrDataBlock();
    void showForBatchMonitor();
    void showForSfcChart();
    void setAllEnabled(bool enabled);
    // No window is left (the last tab closed, the project closed): nothing is there to
    // undo, redo, cut or delete. Copy and Paste stay for the project tree.
    void disableWithoutWindow();

    // EditMenuHooks
    void showForLadderCell(bool onNetworkHeader) override;
    // The step-code state, then stepCodeAreaEntered for the other menus and toolbars.
    void showForSfcStepCodeArea() override;
    void popupAtCursor(QContextMenuEvent *event) override;
    void setUndoEnabled(bool enabled) override;
    void setRedoEnabled(bool enabled) override;
    void setAnnotationEnabled(bool enabled) override;

public slots:
    void refreshShow(WND_TYPE type, int value, QString title);

signals:
    void stepCodeAreaEntered();

private:
    void applyMode(int mode);
    void setAllEnabledFor(int kind, bool enabled);

    ActionEdit *m_actions;
    QMenu *m_menu;
    bool m_ownsMenu = false;
    int m_mode = 0;
    bool m_headerFlag = false;
};
