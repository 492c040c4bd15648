/*
 * Builds the controller commands as actions owned by the group object. One helper gives each its
 * optional icon and shortcut and hides it; the constructor then disables three of them as well.
 */
#include "actionplc.h"

#include <QAction>
#include <QIcon>

namespace {

QAction *make(QObject *group, const char *icon, const char *shortcut)
{
    auto *a = new QAction(group);
    if (icon)
        a->setIcon(QIcon(QStringLiteral(":/images/%1.png").arg(QLatin1String(icon))));
    // PortableText reads Ctrl+F7 the same way whatever the user's language; a null shortcut leaves
    // the action without a key.
    if (shortcut)
        a->setShortcut(QKeySequence(QString::fromLatin1(shortcut), QKeySequence::PortableText));
    // The requests come with the controller dialogs; nothing is offered before.
    a->setVisible(false);
    return a;
}

} // namespace

ActionPLC::ActionPLC(QObject *parent)
    : QObject(parent)
{
    writeAction = make(this, "PLC_DownLoad", "F8");
    readAction = make(this, "PLC_UpLoad", "F9");
    compileAllAction = make(this, "PLC_AllCompile", "Ctrl+F7");
    compileAction = make(this, "PLC_Compile", "F7");
    runAction = make(this, "PLC_Run", nullptr);
    stopAction = make(this, "PLC_Stop", nullptr);
    verifyAction = make(this, nullptr, nullptr);
    verifyResultAction = make(this, nullptr, nullptr);
    onlineModificationAction = make(this, "PLC_OnlineModification", nullptr);
    // Disabled on top of hidden: making this action visible is not enough, it also needs
    // setEnabled(true). The same holds for the warm start and recover actions.
    onlineModificationAction->setEnabled(false);
    cleanStorageAction = make(this, "PLC_CleanStorage", nullptr);
    setTimeAction = make(this, "PLC_TimeSet", nullptr);
    lookMessageAction = make(this, "PLC_LookMessage", nullptr);
    warmStartAction = make(this, "PLC_ResetDevice", nullptr);
    warmStartAction->setEnabled(false);
    boardInfoAction = make(this, "PLC_BDLookMessage", nullptr);
    updateRomAction = make(this, "PLC_UpGrade", nullptr);
    passwordLoginAction = make(this, nullptr, nullptr);
    passwordClearAction = make(this, nullptr, nullptr);
    recoverAction = make(this, "PLC_Recover", nullptr);
    recoverAction->setEnabled(false);
}
