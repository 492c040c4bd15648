#pragma once

#include "wndtype.h"

#include <QObject>

class actionLadderTool;
class QMenu;

// The "Ladder Diagram" menu over the ladder insertion actions.
class MenuLadder : public QObject
{
    Q_OBJECT
public:
    MenuLadder(actionLadderTool *actions, QObject *parent = nullptr);
    ~MenuLadder() override;

    QMenu *menu() const { return m_menu; }
    void retranslate();
    void setMenuVisible(bool visible);
    // The entry and, unless monitoring or simulating, the actions.
    void setMenuEnabled(bool enabled);
    // The online modes: while editing is closed the entry keeps its state and only the
    // actions are disabled; reopening enables them where the entry is enabled.
    void setEditingOpen(bool open);

public slots:
    void refreshShow(WND_TYPE type, int value, QString title);

private:
    QMenu *m_menu;
    actionLadderTool *m_actions;
    bool m_ownsMenu;
};
