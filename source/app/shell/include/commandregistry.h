#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <initializer_list>

class QAction;
class QKeySequence;

// The commands of one main window by id ("edit.cut"): the action groups register their
// actions once, and the menus, the toolbars and the editors' context menus look them
// up instead of reaching into the groups. The actions stay owned by their groups.
class CommandRegistry : public QObject
{
    Q_OBJECT
public:
    explicit CommandRegistry(QObject *window);

    // The registry of the window, made on first use.
    static CommandRegistry &of(QObject *window);

    // False (and nothing changes) when the id is taken or the action is null. context
    // names the editor a command acts in ("ladder", "sfc"); commands of two different
    // contexts are never enabled together, so they may share keys. Empty: everywhere.
    bool add(const QString &id, QAction *action, const QString &context = QString());
    bool contains(const QString &id) const { return m_byId.contains(id); }
    // Null for an unknown id or an action already deleted.
    QAction *command(const QString &id) const;
    // The commands of the ids in order; unknown ids are left out.
    QList<QAction *> commands(std::initializer_list<const char *> ids) const;
    // Every id in registration order.
    const QStringList &ids() const { return m_order; }
    QString context(const QString &id) const { return m_context.value(id); }
    // The ids of the commands bound to the key sequence that may be enabled together with
    // the commands of context: those of that context and those of every context.
    QStringList idsForShortcut(const QKeySequence &keys, const QString &context = QString()) const;

private:
    QHash<QString, QPointer<QAction>> m_byId;
    QHash<QString, QString> m_context;
    QStringList m_order;
};

// The window's registry holding the group's commands. The main window registers every
// group once before it builds the menus; a builder placed elsewhere registers its own
// group, and an id registered already keeps its first action.
template <class Group>
CommandRegistry &commandsOf(const Group *group, QObject *window)
{
    CommandRegistry &registry = CommandRegistry::of(window);
    if (group)
        group->registerCommands(registry);
    return registry;
}
