/*
 * Creates three hidden actions owned by the group object; only the first has a shortcut, F1.
 */
#include "actionhelp.h"

#include <QAction>

ActionHelp::ActionHelp(QObject *parent)
    : QObject(parent)
{
    m_help = new QAction(this);
    m_help->setShortcut(QKeySequence(QStringLiteral("F1")));
    m_checkUpdate = new QAction(this);
    m_about = new QAction(this);
    for (QAction *a : {m_help, m_checkUpdate, m_about})
        a->setVisible(false);
}
