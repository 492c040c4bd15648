// The CAM tables of the project tree as a user reaches them: inserted from the context
// menu of "E-CAM Chart", opened by a click on their item.
#pragma once

#include "camwnd.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "projecttreedock.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "testtiming.h"

#include <QStandardItemModel>
#include <QTest>

namespace camwin {

inline QModelIndex treeIndex(MainWindow &w, const QString &text)
{
    ProjectTreeView *view = w.projectTreeDock()->getTreeView();
    const QList<QStandardItem *> items =
        reinterpret_cast<QStandardItemModel *>(view->getModel())
            ->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return items.isEmpty() ? QModelIndex() : items.first()->index();
}

// "Insert CAM Table" from the context menu of the tree's "E-CAM Chart".
inline bool insertTable(MainWindow &w)
{
    ProjectTreeView *view = w.projectTreeDock()->getTreeView();
    const QModelIndex at = treeIndex(w, QStringLiteral("E-CAM Chart"));
    if (!at.isValid())
        return false;
    tvtest::ScriptedInteraction ui;
    ui.answerMenu(QStringLiteral("Insert CAM Table"));
    view->setCurrentIndex(at);
    emit view->customContextMenuRequested(view->visualRect(at).center());
    return ui.pendingAnswers() == 0;
}

// A left click on the table's tree item: its window, once it is the current one.
inline camTableWnd *openFromTree(MainWindow &w, const QString &name)
{
    ProjectTreeView *view = w.projectTreeDock()->getTreeView();
    const QModelIndex at = treeIndex(w, name);
    if (!at.isValid())
        return nullptr;
    view->scrollTo(at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
    auto *c = qobject_cast<camTableWnd *>(w.middleWin()->findWnd(WND_CAM, name));
    if (!c ||
        !QTest::qWaitFor([&] { return w.middleWin()->currentSubWindow() == c; }, tvtest::waitMs()))
        return nullptr;
    return c;
}

} // namespace camwin
