#pragma once

// An action triggered as a user meets it: QAction::trigger() runs a disabled or hidden
// action all the same, so a test first checks that a user could reach it.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QTest>
#include <QToolBar>

namespace tvtest {

// Why a user could not reach the action by a menu bar entry, a pop-up of one, or a
// shown toolbar; empty when one leads to it and the action is enabled and visible.
inline QString unreachableReason(const QAction *action, int depth = 0)
{
    if (!action)
        return QStringLiteral("no action");
    const QString name = action->text().isEmpty() ? action->objectName() : action->text();
    if (!action->isEnabled())
        return QStringLiteral("'%1' is disabled").arg(name);
    if (!action->isVisible())
        return QStringLiteral("'%1' is hidden").arg(name);
    if (depth > 8)
        return QStringLiteral("'%1' sits in menus nested too deep").arg(name);
    QString why = QStringLiteral("'%1' is in no menu bar, menu or shown toolbar").arg(name);
    for (QWidget *w : action->associatedWidgets()) {
        if (qobject_cast<QMenuBar *>(w))
            return QString();
        if (auto *bar = qobject_cast<QToolBar *>(w)) {
            if (bar->isVisible())
                return QString();
            continue;
        }
        if (auto *menu = qobject_cast<QMenu *>(w)) {
            const QString up = unreachableReason(menu->menuAction(), depth + 1);
            if (up.isEmpty())
                return QString();
            why = up;
        }
    }
    return why;
}

// Triggers the action when a user could; false (and nothing triggered) otherwise.
inline bool triggerAsUser(QAction *action, QString *why = nullptr)
{
    const QString reason = unreachableReason(action);
    if (why)
        *why = reason;
    if (!reason.isEmpty())
        return false;
    action->trigger();
    return true;
}

} // namespace tvtest

// Fails the test when the user could not have triggered the action.
#define TV_TRIGGER(action)                                                                         \
    do {                                                                                           \
        QString tvWhy_;                                                                            \
        QVERIFY2(::tvtest::triggerAsUser((action), &tvWhy_), qPrintable(tvWhy_));                  \
    } while (false)
