/*
 * Keeps a sub-window's name and title equal, shows it maximized together with its content, and
 * reports a finished close through sigClose.
 */
#include "mdiwindowbase.h"

#include <QCloseEvent>

MdiWindowBase::MdiWindowBase(const QString &name, QWidget *parent)
    : QMdiSubWindow(parent), m_wndName(name)
{
    setWindowTitle(name);
}

void MdiWindowBase::setWndName(const QString &name)
{
    m_wndName = name;
    setWindowTitle(name);
}

void MdiWindowBase::showEvent(QShowEvent *event)
{
    if (widget())
        widget()->show();
    QMdiSubWindow::showEvent(event);
    showMaximized();
}

void MdiWindowBase::closeEvent(QCloseEvent *event)
{
    // The base handler decides first; a refused close emits nothing.
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted())
        emit sigClose(this);
}
