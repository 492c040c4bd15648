#pragma once

class QEvent;
class QWidget;

// The monitor dock takes the keys typed into it: while it (or a child) has the focus,
// the menu groups' shortcuts are swallowed. The main window names the dock once it
// has one.
namespace shortcutguard {
void setFocusOwner(QWidget *widget);
QWidget *focusOwner();
// True when event is a shortcut event and the focus is inside the focus owner.
bool swallows(const QEvent *event);
} // namespace shortcutguard
