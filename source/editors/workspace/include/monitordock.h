#pragma once

class QEvent;
class QWidget;

// The monitor dock's claim on the keyboard: while the user types in the dock, the
// editors' shortcuts (Edit, ladder and SFC tool groups) must not fire. The one check
// lives here so that every action group's event filter asks the same question.
class MonitorDock
{
public:
    // The main window's monitor dock (not owned; null when there is none).
    static void setDockWidget(QWidget *dock);
    static QWidget *dockWidget();
    // The dock or one of its child widgets has the keyboard focus.
    static bool hasFocusWithin();
    // A shortcut event arriving while the focus is in the dock: the event filter of an
    // action group returns this, so the shortcut is swallowed.
    static bool swallowsShortcut(const QEvent *event);
};
