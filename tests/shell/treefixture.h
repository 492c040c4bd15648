// The project tree as a user works it: an item found by the texts on its path, and a
// rename through its context menu and the naming dialog.
#pragma once

#include <QString>
#include <QStringList>

class MainWindow;
class QStandardItem;
namespace tvtest {
class ScriptedInteraction;
} // namespace tvtest

namespace shelltest {

// The project tree's item reached from its root through the children of these texts, or
// null.
QStandardItem *treeItem(MainWindow &w, const QStringList &path);

// A click on the item, its branch opened and scrolled to first.
void clickInTree(MainWindow &w, QStandardItem *item);

// The tree's context menu on the item, its Rename, the name typed into the naming dialog
// and OK clicked, answered through ui; the caller checks the answers were taken.
void renameInTree(MainWindow &w, QStandardItem *item, const QString &name,
                  tvtest::ScriptedInteraction &ui);

} // namespace shelltest
