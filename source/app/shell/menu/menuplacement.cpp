/*
 * Chooses the menu's owner by parent type; a null parent fails the cast and gives a free menu.
 */
#include "menuplacement.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace menuplacement {

QMenu *addMenu(QObject *parent, bool *owned)
{
    if (auto *window = qobject_cast<QMainWindow *>(parent)) {
        *owned = false;
        return window->menuBar()->addMenu(QString());
    }
    *owned = true;
    return new QMenu;
}

} // namespace menuplacement
