/*
 * Shows name and type pairs as rows of a two-column tree and emits a row's pair as one
 * moduleNameType when it is double-clicked; the rows' display text is the only store, so what is
 * shown is exactly what is reported.
 */
#include "moduledlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QStyleFactory>
#include <QTreeWidget>
#include <QVBoxLayout>

moduleDlg::moduleDlg(const QString &title, QWidget *parent)
    : QDialog(parent)
{
    tv::ecat::registerEsiMetaTypes();
    setWindowTitle(QStringLiteral("Module Property"));
    setWindowFlags(Qt::Window);
    setFixedSize(360, 400);

    auto *group = new QGroupBox(title, this);
    // The factory returns null for a style it does not know; the group then keeps the
    // application's style.
    if (QStyle *style = QStyleFactory::create(QStringLiteral("windows"))) {
        style->setParent(group); // a widget does not own the style it is given
        group->setStyle(style);
    }
    moduleTree = new QTreeWidget(group);
    moduleTree->setObjectName(QStringLiteral("moduleTree"));
    moduleTree->setColumnCount(2);
    moduleTree->setHeaderLabels({tr("Name"), tr("Type")});
    moduleTree->setColumnWidth(0, 150);
    moduleTree->setSelectionMode(QAbstractItemView::SingleSelection);
    auto *inner = new QHBoxLayout(group);
    inner->addWidget(moduleTree);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(group);

    connect(moduleTree, &QTreeWidget::itemDoubleClicked, this, &moduleDlg::moduleSlot);
}

void moduleDlg::addModule(const QString &name, const QString &type)
{
    // Constructing the item with the tree as parent appends the row and gives the tree ownership;
    // equal names get separate rows.
    auto *item = new QTreeWidgetItem(moduleTree);
    item->setData(0, Qt::DisplayRole, name);
    item->setData(1, Qt::DisplayRole, type);
}

void moduleDlg::moduleSlot(QTreeWidgetItem *item, int)
{
    if (!item)
        return;
    const QString name = item->data(0, Qt::DisplayRole).toString();
    // A row without a name is not reported, while an empty type is passed on as it is.
    if (name.isEmpty())
        return;
    emit moduleSig(moduleNameType{name, item->data(1, Qt::DisplayRole).toString()});
}
