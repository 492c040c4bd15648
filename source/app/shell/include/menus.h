#pragma once

#include "wndtype.h"

#include <QObject>

class ActionDebug;
class ActionHelp;
class ActionPLC;
class ActionSetting;
class ActionTool;
class ActionView;
class QAction;
class QMenu;
class actionSFCTool;

// Each builder places one action group's actions in its own menu of the menu bar and
// sets their captions; it owns no action. A menu is hidden through its menu action so
// that the others close up, and a menu with no visible entry stays hidden.

class MenuView : public QObject
{
    Q_OBJECT
public:
    MenuView(ActionView *actions, QObject *parent = nullptr);
    ~MenuView() override;

    QMenu *menu() const { return m_menu; }
    QMenu *toolbarMenu() const { return m_toolbarMenu; }
    QMenu *windowsMenu() const { return m_windowsMenu; }
    void retranslate();
    void setModeItemsVisible(bool visible);
    void setModeGroupVisible(bool visible);

public slots:
    void refreshShow(WND_TYPE type, int currentValue, QString title);

private:
    ActionView *m_actions;
    QMenu *m_menu;
    QMenu *m_toolbarMenu;
    QMenu *m_windowsMenu;
    bool m_ownsMenu;
};

class MenuSFC : public QObject
{
    Q_OBJECT
public:
    MenuSFC(actionSFCTool *actions, QObject *parent = nullptr);
    ~MenuSFC() override;

    QMenu *menu() const { return m_menu; }
    void retranslate();
    void setMenuVisible(bool visible);
    void setMenuEnabled(bool enabled);

public slots:
    void refreshShow(WND_TYPE type, int value, QString title);

private:
    QMenu *m_menu;
    actionSFCTool *m_actions;
    bool m_ownsMenu;
};

class MenuPlc : public QObject
{
    Q_OBJECT
public:
    MenuPlc(ActionPLC *actions, QObject *parent = nullptr);
    ~MenuPlc() override;

    QMenu *menu() const { return m_menu; }
    QMenu *verifyMenu() const { return m_verifyMenu; }
    QMenu *passwordMenu() const { return m_passwordMenu; }
    void retranslate();
    // Shown only while a project is shown and some request of the menu is offered.
    void setMenuVisible(bool visible);
    void setPasswordLoginEnabled(bool enabled);

private:
    ActionPLC *m_actions;
    QMenu *m_menu;
    QMenu *m_verifyMenu;
    QMenu *m_passwordMenu;
    bool m_ownsMenu;
};

class MenuTool : public QObject
{
    Q_OBJECT
public:
    MenuTool(ActionTool *actions, QObject *parent = nullptr);
    ~MenuTool() override;

    QMenu *menu() const { return m_menu; }
    void retranslate();
    void setMenuVisible(bool visible);

private:
    ActionTool *m_actions;
    QMenu *m_menu;
    bool m_ownsMenu;
};

class MenuSetting : public QObject
{
    Q_OBJECT
public:
    MenuSetting(ActionSetting *actions, QObject *parent = nullptr);
    ~MenuSetting() override;

    QMenu *menu() const { return m_menu; }
    void retranslate();
    // Follows whether the Option entry is offered.
    void refreshVisible();

private:
    QMenu *m_menu;
    ActionSetting *m_actions;
    bool m_ownsMenu;
};

class MenuHelp : public QObject
{
    Q_OBJECT
public:
    MenuHelp(ActionHelp *actions, QObject *parent = nullptr);
    ~MenuHelp() override;

    QMenu *menu() const { return m_menu; }
    void retranslate();
    void refreshVisible();

private:
    ActionHelp *m_actions;
    QMenu *m_menu;
    bool m_ownsMenu;
};

class MenuDebug : public QObject
{
    Q_OBJECT
public:
    MenuDebug(ActionDebug *actions, QObject *parent = nullptr);
    ~MenuDebug() override;

    QMenu *menu() const { return m_menu; }
    void retranslate();
    void setMenuVisible(bool visible);
    void setMenuEnabled(bool enabled);

public slots:
    void refreshShow(WND_TYPE type, int value, QString title);

private:
    QMenu *m_menu;
    ActionDebug *m_actions;
    bool m_ownsMenu;
};

// True when some entry of menu (or of its submenus) is visible.
bool hasVisibleEntry(const QMenu *menu);
