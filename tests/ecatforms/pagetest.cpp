/*
 * Puts a slave page on screen and works it as a user would. shownPage fills the global slave list
 * and builds the page on it, the click helpers turn a tree item into viewport coordinates for
 * mouse events, and the text helpers read back what a tree holds.
 */
#include "pagetest.h"

#include "ecatstate.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

namespace pagetest {

std::unique_ptr<slaveparam> shownPage(const QList<EtherCATInfo> &network, int current)
{
    // Set before the page is constructed and left set on return, so the calling test has to reset
    // them.
    ecatSlaveList = network;
    ecatCurrentSlave = current;
    auto page = std::make_unique<slaveparam>();
    for (int i = 0; i < network.size(); ++i)
        page->appendPdoNameSlots({QStringLiteral(" ")}, {QStringLiteral(" ")});
    page->resize(800, 600);
    page->show();
    if (!QTest::qWaitForWindowExposed(page.get()))
        qFatal("the slave page is not shown");
    if (ecatSlaveList.at(current).expertMode == 1)
        page->showSlaveExpert();
    else
        page->showSlaveNormal();
    return page;
}

void clickCheckBox(QTreeWidget *tree, QTreeWidgetItem *item)
{
    tree->scrollToItem(item);
    QStyleOptionViewItem option;
    option.initFrom(tree->viewport());
    option.rect = tree->visualItemRect(item);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = item->text(0);
    option.checkState = item->checkState(0);
    // The style places the box from the option's rectangle and features; without HasCheckIndicator
    // there would be no box to aim at.
    const QRect box =
        tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
}

void clickItem(QTreeWidget *tree, QTreeWidgetItem *item, int column)
{
    tree->scrollToItem(item);
    QRect r = tree->visualItemRect(item);
    r.setLeft(tree->header()->sectionViewportPosition(column));
    r.setWidth(tree->header()->sectionSize(column));
    // Aims at three quarters of the column, away from a check box at its left: left 200 and width
    // 100 give centre 249 and a click at x 274.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center() + QPoint(r.width() / 4, 0));
}

QStringList topTexts(const QTreeWidget *tree, int column)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(column);
    return texts;
}

QStringList childTexts(const QTreeWidgetItem *item, int column)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(column);
    return texts;
}

} // namespace pagetest
