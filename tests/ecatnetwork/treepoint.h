#pragma once

#include <QPoint>
#include <QRect>
#include <QTreeWidget>

#include <algorithm>

// A point on a node's column 0: with the pages beside it the tree dock is narrow, and a
// row's centre may lie beyond it.
inline QPoint nodePoint(QTreeWidget *tree, QTreeWidgetItem *node)
{
    const QRect row = tree->visualItemRect(node);
    const int x = std::min(row.left() + tree->columnWidth(0) / 2, tree->viewport()->width() - 4);
    return QPoint(x, row.center().y());
}
