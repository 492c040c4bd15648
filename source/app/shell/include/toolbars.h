#pragma once

#include "wndtype.h"

#include <QToolBar>

class ActionDebug;
class ActionEdit;
class ActionFile;
class ActionPLC;
class ActionTool;
class actionLadderTool;
class actionSFCTool;

// The toolbars of the main window. Each shows the actions of one group (the same
// actions as the menus, so both always agree) and owns none of them.

class toolBarStand : public QToolBar
{
    Q_OBJECT
public:
    toolBarStand(ActionFile *actions, QWidget *parent);
    void retranslate();

private:
    ActionFile *m_actions;
};

// The edit toolbar; its enabled state is the edit gate.
class toolBarEdit : public QToolBar
{
    Q_OBJECT
public:
    toolBarEdit(ActionEdit *actions, QWidget *parent);
    void retranslate();

private:
    ActionEdit *m_actions;
};

class toolBarDebug : public QToolBar
{
    Q_OBJECT
public:
    toolBarDebug(ActionDebug *actions, QWidget *parent);
    void retranslate();

public slots:
    void refreshShow(WND_TYPE type, int currentValue, QString title);

private:
    ActionDebug *m_actions;
};

class toolBarTool : public QToolBar
{
    Q_OBJECT
public:
    toolBarTool(ActionTool *actions, QWidget *parent);
    void retranslate();
    void setActionEnabled(bool enabled);

private:
    ActionTool *m_actions;
};

class toolbarPLC : public QToolBar
{
    Q_OBJECT
public:
    toolbarPLC(ActionPLC *actions, QWidget *parent);
    void retranslate();
    void setProjectState(bool passwordLocked);
    void setNoProjectState();
    void setEnabledForMonitoring(bool enabled);
    void setEnabledForSimulation(bool enabled);
    void setEnabledForMonitoringWrite(bool enabled);

public slots:
    void refreshShow(WND_TYPE type, int currentValue, QString title);

private:
    // Reading the controller's program would replace the programs of a project opened
    // without its password: Read Program and Login/Modify wait for the password.
    static bool readAllowed();

    ActionPLC *m_actions;
};

class toolBarSFC : public QToolBar
{
    Q_OBJECT
public:
    toolBarSFC(actionSFCTool *actions, QWidget *parent);
    void retranslate();

public slots:
    void refreshShow(WND_TYPE type, int currentValue, QString title);

private:
    actionSFCTool *m_actions;
};

// The ladder toolbar; its enabled state is the gate of every ladder insertion.
class toolBarLadder : public QToolBar
{
    Q_OBJECT
public:
    toolBarLadder(actionLadderTool *actions, QWidget *parent);
    void retranslate();

public slots:
    void refreshShow(WND_TYPE type, int currentValue, QString title);

private:
    actionLadderTool *m_actions;
};
