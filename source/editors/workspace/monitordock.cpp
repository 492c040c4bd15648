#include "monitordock.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget> &dock()
{
    static QPointer<QWidget> d;
    return d;
}
} // namespace

void MonitorDock::setDockWidget(QWidget *widget)
{
    dock() = widget;
}

QWidget *MonitorDock::dockWidget()
{
    return dock();
}

bool MonitorDock::hasFocusWithin()
{
    QWidget *d = dock();
    QWidget *focus = QApplication::focusWidget();
    return d && focus && (focus == d || d->isAncestorOf(focus));
}

bool MonitorDock::swallowsShortcut(const QEvent *event)
{
    return event && event->type() == QEvent::Shortcut && hasFocusWithin();
}
