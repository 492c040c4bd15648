/*
 * Keeps a lookup from command ids to a window's actions, stored as a child object of that window
 * so that callers reach the same instance through it. Registration order is kept apart from the
 * lookup and decides the order of shortcut matches.
 */
#include "commandregistry.h"

#include <QAction>

CommandRegistry::CommandRegistry(QObject *window)
    : QObject(window)
{
    // The lookup in of() searches by this name; with a different one, each call would create
    // another registry.
    setObjectName(QStringLiteral("commandRegistry"));
}

CommandRegistry &CommandRegistry::of(QObject *window)
{
    if (window)
        if (auto *r = window->findChild<CommandRegistry *>(QStringLiteral("commandRegistry"),
                                                           Qt::FindDirectChildrenOnly))
            return *r;
    return *new CommandRegistry(window);
}

bool CommandRegistry::add(const QString &id, QAction *action, const QString &context)
{
    if (!action || id.isEmpty() || m_byId.contains(id))
        return false;
    m_byId.insert(id, action);
    if (!context.isEmpty())
        m_context.insert(id, context);
    m_order << id;
    return true;
}

QAction *CommandRegistry::command(const QString &id) const
{
    return m_byId.value(id).data();
}

QList<QAction *> CommandRegistry::commands(std::initializer_list<const char *> ids) const
{
    QList<QAction *> out;
    for (const char *id : ids)
        if (QAction *a = command(QLatin1String(id)))
            out << a;
    return out;
}

QStringList CommandRegistry::idsForShortcut(const QKeySequence &keys, const QString &context) const
{
    QStringList out;
    if (keys.isEmpty())
        return out;
    for (const QString &id : m_order) {
        const QString own = m_context.value(id);
        // A context excludes an id only when both sides name one and they differ: an id bound to
        // "a" is skipped for "b" but kept for an empty context.
        if (!own.isEmpty() && !context.isEmpty() && own != context)
            continue;
        const QAction *a = command(id);
        if (a && a->shortcuts().contains(keys))
            out << id;
    }
    return out;
}
