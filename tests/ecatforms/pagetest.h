#pragma once

// Small helpers of the page tests: a shown slave page on a network of fixture slaves,
// and the user's clicks on check boxes inside the PDO trees.

#include "slaveparam.h"

#include <QStringList>
#include <QTreeWidget>
#include <memory>

namespace pagetest {

// A slave page shown for slave `current` of the network, as the network dialog does
// when the user selects the node (the name slots appended per slave first).
std::unique_ptr<slaveparam> shownPage(const QList<EtherCATInfo> &network, int current);

template <typename T>
T *child(QWidget *page, const char *name)
{
    return page->findChild<T *>(QString::fromLatin1(name));
}

// Clicks the check box of a top-level item in column 0.
void clickCheckBox(QTreeWidget *tree, QTreeWidgetItem *item);
// Clicks an item's text.
void clickItem(QTreeWidget *tree, QTreeWidgetItem *item, int column = 0);
// Texts of a tree's top-level items in a column, and of one item's children.
QStringList topTexts(const QTreeWidget *tree, int column = 0);
QStringList childTexts(const QTreeWidgetItem *item, int column = 0);
// Entry names of a PDO list element from position 1.
template <typename Pdo>
QStringList entryNames(const Pdo &pdo)
{
    QStringList names;
    for (int e = 1; e < pdo.entries.size(); ++e)
        names << pdo.entries.at(e).name;
    return names;
}

} // namespace pagetest
