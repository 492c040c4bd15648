/*
 * Decides whether a shortcut event belongs to one registered widget: yes while the focus is on it
 * or inside it.
 */
#include "shortcutguard.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {
// QPointer turns null once the widget is destroyed.
QPointer<QWidget> s_owner;
}

namespace shortcutguard {

void setFocusOwner(QWidget *widget)
{
    s_owner = widget;
}

QWidget *focusOwner()
{
    return s_owner;
}

bool swallows(const QEvent *event)
{
    if (!event || event->type() != QEvent::Shortcut || !s_owner)
        return false;
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w == s_owner)
            return true;
    return false;
}

} // namespace shortcutguard
