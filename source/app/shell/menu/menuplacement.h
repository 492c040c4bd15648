#pragma once

class QMenu;
class QObject;

namespace menuplacement {
// A new untitled menu in the menu bar when parent is a main window (the bar owns it),
// otherwise a free menu that the caller owns (owned is set then).
QMenu *addMenu(QObject *parent, bool *owned);
} // namespace menuplacement
