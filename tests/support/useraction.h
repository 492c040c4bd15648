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

// For helpers that report failure by their result: triggers as a user, or warns why not.
inline bool triggerAsUserOrWarn(QAction *action)
{
    QString why;
    if (triggerAsUser(action, &why))
        return true;
    qWarning("%s", qPrintable(why));
    return false;
}

// Why a user could not take the action from the given container: a context menu, a
// window's own menu or toolbar (shown within its window), or a window whose own toolbars
// and menu bar offer it. The action must be in it, or in a sub-menu of it that is itself
// enabled and visible, and be enabled and visible.
inline QString unreachableInReason(const QAction *action, const QWidget *container, int depth = 0)
{
    if (!action)
        return QStringLiteral("no action");
    if (!container)
        return QStringLiteral("no menu or toolbar");
    const QString name = action->text().isEmpty() ? action->objectName() : action->text();
    if (!action->isEnabled())
        return QStringLiteral("'%1' is disabled").arg(name);
    if (!action->isVisible())
        return QStringLiteral("'%1' is hidden").arg(name);
    if (auto *bar = qobject_cast<const QToolBar *>(container)) {
        if (!bar->actions().contains(const_cast<QAction *>(action)))
            return QStringLiteral("'%1' is not on the toolbar '%2'")
                .arg(name, bar->windowTitle().isEmpty() ? bar->objectName() : bar->windowTitle());
        if (!bar->isVisibleTo(bar->window()))
            return QStringLiteral("the toolbar of '%1' is hidden").arg(name);
        return QString();
    }
    auto *menu = qobject_cast<const QMenu *>(container);
    if (!menu) {
        // A window: one of its own toolbars shown in it, its menu bar, or a menu of those.
        if (depth > 8)
            return QStringLiteral("'%1' sits in menus nested too deep").arg(name);
        QString why = QStringLiteral("'%1' is on no toolbar or menu of its window").arg(name);
        for (QWidget *w : action->associatedWidgets()) {
            if (!container->isAncestorOf(w) && !qobject_cast<QMenu *>(w))
                continue;
            if (qobject_cast<QMenuBar *>(w))
                return QString();
            if (auto *bar = qobject_cast<QToolBar *>(w)) {
                if (bar->isVisibleTo(container))
                    return QString();
                why = QStringLiteral("the toolbar of '%1' is hidden").arg(name);
                continue;
            }
            if (auto *sub = qobject_cast<QMenu *>(w)) {
                const QString up = unreachableInReason(sub->menuAction(), container, depth + 1);
                if (up.isEmpty())
                    return QString();
            }
        }
        return why;
    }
    if (menu->actions().contains(const_cast<QAction *>(action)))
        return QString();
    if (depth < 8) {
        for (QAction *entry : menu->actions()) {
            QMenu *sub = entry->menu();
            if (!sub || !entry->isEnabled() || !entry->isVisible())
                continue;
            if (unreachableInReason(action, sub, depth + 1).isEmpty())
                return QString();
        }
    }
    return QStringLiteral("'%1' is not in the menu '%2'")
        .arg(name, menu->title().isEmpty() ? menu->objectName() : menu->title());
}

// Triggers the action when a user could take it from the container; false otherwise.
inline bool triggerAsUserIn(QAction *action, const QWidget *container, QString *why = nullptr)
{
    const QString reason = unreachableInReason(action, container);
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

// The same for an action of a context menu or of a window's own menu or toolbar.
#define TV_TRIGGER_IN(action, container)                                                           \
    do {                                                                                           \
        QString tvWhy_;                                                                            \
        QVERIFY2(::tvtest::triggerAsUserIn((action), (container), &tvWhy_), qPrintable(tvWhy_));   \
    } while (false)
