#pragma once

#include <QObject>

class QAction;

// The controller requests of the PLC menu and toolbar. The actions, their order and
// their enable rules are complete; a request is reachable only once its command is
// built, so every action starts hidden until then.
class ActionPLC : public QObject
{
    Q_OBJECT
public:
    explicit ActionPLC(QObject *parent = nullptr);

    QAction *writeAction;
    QAction *readAction;
    QAction *verifyAction;
    QAction *verifyResultAction;
    QAction *compileAllAction;
    QAction *runAction;
    QAction *stopAction;
    QAction *compileAction;
    QAction *onlineModificationAction;
    QAction *cleanStorageAction;
    QAction *setTimeAction;
    QAction *boardInfoAction;
    QAction *lookMessageAction;
    QAction *warmStartAction;
    QAction *updateRomAction;
    QAction *passwordLoginAction;
    QAction *passwordClearAction;
    QAction *recoverAction;

signals:
    void monitorOnline(bool start);
    void newProject();
};
