/*
 * Finds project tree items by their texts and works them as a user would, by click and context
 * menu. treeItem supplies the item that clickInTree and renameInTree take, and both need it
 * non-null. Both scroll the item into view before turning its index into a viewport position.
 */
#include "treefixture.h"

#include "mainwindow.h"
#include "newfilenamedlg.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItem>
#include <QTest>

namespace shelltest {

QStandardItem *treeItem(MainWindow &w, const QStringList &path)
{
    auto *model = qobject_cast<ProjectTreeModel *>(w.projectTreeDock()->getTreeView()->model());
    QStandardItem *item = model ? model->rootItem() : nullptr;
    // Once a text has no match, item stays null through the remaining texts; an empty path gives
    // the root itself.
    for (const QString &text : path) {
        QStandardItem *next = nullptr;
        for (int r = 0; item && r < item->rowCount() && !next; ++r)
            if (item->child(r)->text() == text)
                next = item->child(r);
        item = next;
    }
    return item;
}

void clickInTree(MainWindow &w, QStandardItem *item)
{
    ProjectTreeView &tree = *w.projectTreeDock()->getTreeView();
    tree.expand(item->index().parent());
    tree.scrollTo(item->index());
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(item->index()).center());
}

void renameInTree(MainWindow &w, QStandardItem *item, const QString &name,
                  tvtest::ScriptedInteraction &ui)
{
    ProjectTreeView &tree = *w.projectTreeDock()->getTreeView();
    // Both answers have to be queued before the signal at the end is emitted, as that is what asks
    // for them.
    ui.answerMenu(QCoreApplication::translate("QObject", "Rename"));
    ui.answerDialog([name](QDialog *d) {
        auto *dlg = qobject_cast<newFileNameDlg *>(d);
        if (!dlg)
            return int(QDialog::Rejected);
        QLineEdit *edit = dlg->nameEdit();
        // With the old text selected, typing replaces it instead of adding to it.
        edit->selectAll();
        QTest::keyClicks(edit, name);
        for (QPushButton *b : dlg->findChildren<QPushButton *>())
            if (b->text() == newFileNameDlg::tr("OK"))
                QTest::mouseClick(b, Qt::LeftButton);
        return dlg->result();
    });
    tree.setCurrentIndex(item->index());
    tree.scrollTo(item->index());
    emit tree.customContextMenuRequested(tree.visualRect(item->index()).center());
}

} // namespace shelltest
