// The steps of a user at the SFC window of the main window: the project tree's entry
// clicked, a chart cell clicked.
#pragma once

#include "mainwindow.h"
#include "middlewin.h"
#include "projecttreedock.h"
#include "projecttreeview.h"
#include "sfclefttableview.h"
#include "sfcwnd.h"

#include <QAbstractItemModel>
#include <QTest>

namespace sfctest {

// The tree's entry of this text, searched depth first.
inline QModelIndex findTreeItem(const QAbstractItemModel *m, const QString &text,
                                const QModelIndex &parent = QModelIndex())
{
    for (int r = 0; r < m->rowCount(parent); ++r) {
        const QModelIndex i = m->index(r, 0, parent);
        if (i.data().toString() == text)
            return i;
        const QModelIndex inner = findTreeItem(m, text, i);
        if (inner.isValid())
            return inner;
    }
    return {};
}

// The SFC window of the program "MAIN", where the project opens its blocks.
inline SFCWnd *mainSfcWindow(MainWindow &w)
{
    return qobject_cast<SFCWnd *>(w.middleWin()->findWnd(WND_SFC, QStringLiteral("MAIN")));
}

// A click on the project tree's entry, as the user opens a block.
inline bool clickTreeItem(MainWindow &w, const QString &text)
{
    ProjectTreeView &t = *w.projectTreeDock()->getTreeView();
    const QModelIndex at = findTreeItem(t.model(), text);
    if (!at.isValid())
        return false;
    t.expandAll();
    t.scrollTo(at);
    const QRect r = t.visualRect(at);
    if (!r.isValid())
        return false;
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, r.center());
    return true;
}

inline void clickChartCell(SFCLeftTableView *view, int row, int column)
{
    const QRect r = view->visualRect(view->model()->index(row, column));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace sfctest
