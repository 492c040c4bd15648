/*
 * Builds the dialog's widget tree in one pass and keeps a pointer to each part for the dialog's
 * code. setupUi creates and nests the widgets, then sets the texts through retranslateUi, picks
 * the start page and connects slots by object name, in that order. The object names are therefore
 * part of the interface, not just labels.
 */
#pragma once

// The form of the EtherCAT network dialog: the command buttons, the network tree in a
// dock on the left, the page stack, and the vendor and device lists on the right.

#include <QCoreApplication>
#include <QDialog>
#include <QDockWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QMetaObject>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

// The pointers have no initial values and may be used only after setupUi. Nothing is deleted here:
// the widgets and layouts end up below the dialog in Qt's parent tree and are destroyed with it.
class Ui_EtherCatDlg
{
public:
    QVBoxLayout *verticalLayout_2;
    QVBoxLayout *verticalLayout;
    QHBoxLayout *horizontalLayout;
    QPushButton *fileButton;
    QPushButton *upButton;
    QPushButton *downButton;
    QPushButton *monitorButton;
    QSpacerItem *horizontalSpacer;
    QSpacerItem *verticalSpacer;
    QHBoxLayout *horizontalLayout_2;
    QDockWidget *dockWidget_2;
    QWidget *dockWidgetContents_2;
    QGridLayout *gridLayout_9;
    QTreeWidget *tree_widget_classic;
    QScrollArea *pageScroll;
    QStackedWidget *stackedWidget;
    QWidget *page_3;
    QWidget *page_4;
    QDockWidget *dockWidget_3;
    QWidget *dockWidgetContents_4;
    QGridLayout *gridLayout_3;
    QListWidget *list_widget_devices;
    QListWidget *list_widget_vendor;

    // Call it once per dialog, before any member is used. A second call would create a second set
    // of widgets, and Qt refuses a second top-level layout on the same dialog.
    void setupUi(QDialog *dlg)
    {
        // A name the caller has already given the dialog is kept.
        if (dlg->objectName().isEmpty())
            dlg->setObjectName(QStringLiteral("etherCatCongfig"));
        dlg->resize(836, 505);
        dlg->setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred));

        // Passing the dialog makes this its top-level layout. The inner layouts start without a
        // parent and get one when they are added to an outer layout.
        verticalLayout_2 = new QVBoxLayout(dlg);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout = new QVBoxLayout();
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        fileButton = new QPushButton(dlg);
        fileButton->setObjectName(QStringLiteral("fileButton"));
        horizontalLayout->addWidget(fileButton);
        upButton = new QPushButton(dlg);
        upButton->setObjectName(QStringLiteral("upButton"));
        upButton->setMinimumSize(QSize(80, 20));
        horizontalLayout->addWidget(upButton);
        downButton = new QPushButton(dlg);
        downButton->setObjectName(QStringLiteral("downButton"));
        downButton->setMinimumSize(QSize(80, 20));
        downButton->setFlat(false);
        horizontalLayout->addWidget(downButton);
        monitorButton = new QPushButton(dlg);
        monitorButton->setObjectName(QStringLiteral("monitorButton"));
        monitorButton->setMinimumSize(QSize(80, 20));
        horizontalLayout->addWidget(monitorButton);
        // The expanding spacer takes up the spare width, which keeps the buttons together at the
        // left.
        horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout->addItem(horizontalSpacer);
        verticalLayout->addLayout(horizontalLayout);
        verticalSpacer = new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Minimum);
        verticalLayout->addItem(verticalSpacer);

        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        dockWidget_2 = new QDockWidget(dlg);
        dockWidget_2->setObjectName(QStringLiteral("dockWidget_2"));
        dockWidget_2->setSizePolicy(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred));
        dockWidget_2->setMinimumSize(QSize(274, 151));
        // Without features the panel can't be closed, moved or floated. It sits in a plain
        // horizontal layout of a dialog, so its place comes from the order of the addWidget calls.
        dockWidget_2->setFeatures(QDockWidget::NoDockWidgetFeatures);
        dockWidget_2->setAllowedAreas(Qt::LeftDockWidgetArea);
        // Created without a parent; setWidget below hands it to the dock, which then owns it.
        dockWidgetContents_2 = new QWidget();
        dockWidgetContents_2->setObjectName(QStringLiteral("dockWidgetContents_2"));
        gridLayout_9 = new QGridLayout(dockWidgetContents_2);
        gridLayout_9->setObjectName(QStringLiteral("gridLayout_9"));
        tree_widget_classic = new QTreeWidget(dockWidgetContents_2);
        tree_widget_classic->setObjectName(QStringLiteral("tree_widget_classic"));
        tree_widget_classic->setColumnCount(2);
        tree_widget_classic->headerItem()->setText(1, QString());
        tree_widget_classic->setSizePolicy(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding));
        tree_widget_classic->setMinimumSize(QSize(0, 0));
        tree_widget_classic->setFocusPolicy(Qt::StrongFocus);
        tree_widget_classic->setAcceptDrops(false);
        // With the header hidden, the column titles set here and in retranslateUi aren't
        // displayed.
        tree_widget_classic->header()->setVisible(false);
        gridLayout_9->addWidget(tree_widget_classic, 2, 0, 1, 1);
        dockWidget_2->setWidget(dockWidgetContents_2);
        horizontalLayout_2->addWidget(dockWidget_2);

        // The pages scroll inside the dialog: a wide slave page never pushes the dialog
        // past the screen and the Device List off its edge.
        pageScroll = new QScrollArea(dlg);
        pageScroll->setObjectName(QStringLiteral("pageScroll"));
        // The page stack grows with the visible area, and scroll bars appear only when that area
        // is smaller than the stack's minimum size.
        pageScroll->setWidgetResizable(true);
        pageScroll->setFrameShape(QFrame::NoFrame);
        stackedWidget = new QStackedWidget();
        stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
        page_3 = new QWidget();
        page_3->setObjectName(QStringLiteral("page_3"));
        // The order of adding fixes the page numbers: page_3 is 0 and page_4 is 1. Code that
        // switches pages by index depends on it.
        stackedWidget->addWidget(page_3);
        page_4 = new QWidget();
        page_4->setObjectName(QStringLiteral("page_4"));
        stackedWidget->addWidget(page_4);
        pageScroll->setWidget(stackedWidget);
        // Added between the two docks, so it stands in the middle. The docks have a fixed
        // horizontal policy, which leaves extra dialog width to this area.
        horizontalLayout_2->addWidget(pageScroll);

        dockWidget_3 = new QDockWidget(dlg);
        dockWidget_3->setObjectName(QStringLiteral("dockWidget_3"));
        dockWidget_3->setEnabled(true);
        dockWidget_3->setSizePolicy(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred));
        dockWidget_3->setAutoFillBackground(false);
        dockWidget_3->setFloating(false);
        dockWidget_3->setFeatures(QDockWidget::NoDockWidgetFeatures);
        dockWidget_3->setAllowedAreas(Qt::RightDockWidgetArea);
        dockWidgetContents_4 = new QWidget();
        dockWidgetContents_4->setObjectName(QStringLiteral("dockWidgetContents_4"));
        gridLayout_3 = new QGridLayout(dockWidgetContents_4);
        gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
        list_widget_devices = new QListWidget(dockWidgetContents_4);
        list_widget_devices->setObjectName(QStringLiteral("list_widget_devices"));
        // The device list goes in row 1, below the vendor list in row 0, though it is created
        // first. Qt's default tab order follows creation, so the focus reaches the devices before
        // the vendors.
        gridLayout_3->addWidget(list_widget_devices, 1, 0, 1, 1);
        list_widget_vendor = new QListWidget(dockWidgetContents_4);
        list_widget_vendor->setObjectName(QStringLiteral("list_widget_vendor"));
        gridLayout_3->addWidget(list_widget_vendor, 0, 0, 1, 1);
        // Equal stretch factors share the spare height evenly between the two lists.
        gridLayout_3->setRowStretch(0, 1);
        gridLayout_3->setRowStretch(1, 1);
        gridLayout_3->setRowMinimumHeight(0, 1);
        gridLayout_3->setRowMinimumHeight(1, 1);
        dockWidget_3->setWidget(dockWidgetContents_4);
        horizontalLayout_2->addWidget(dockWidget_3);

        verticalLayout->addLayout(horizontalLayout_2);
        verticalLayout_2->addLayout(verticalLayout);

        // Has to follow the creation of the widgets, since it writes through their pointers.
        retranslateUi(dlg);
        // Shows page_4 first. This happens before the slots are connected, so it triggers none of
        // those connected by name.
        stackedWidget->setCurrentIndex(1);
        // Connects slots of the dialog named on_<object name>_<signal>, such as
        // on_fileButton_clicked. It finds only children that already exist and have their names,
        // so it stays last; renaming an object silently drops its connection.
        QMetaObject::connectSlotsByName(dlg);
    }

    // Sets only texts, so it can run again after a language change without rebuilding anything.
    // The context string "etherCatCongfig" is part of the translation lookup key, so a changed
    // spelling would no longer find existing translations.
    void retranslateUi(QDialog *dlg)
    {
        dlg->setWindowTitle(QCoreApplication::translate("etherCatCongfig", "etherCatCongfig"));
        fileButton->setText(QCoreApplication::translate("etherCatCongfig", "File"));
        upButton->setText(QCoreApplication::translate("etherCatCongfig", "UpLoad"));
        downButton->setText(QCoreApplication::translate("etherCatCongfig", "DownLoad"));
        monitorButton->setText(QCoreApplication::translate("etherCatCongfig", "Monitor"));
        dockWidget_2->setWindowTitle(
            QCoreApplication::translate("etherCatCongfig", "Classic view"));
        tree_widget_classic->headerItem()->setText(
            0, QCoreApplication::translate("etherCatCongfig", "Ethercat Device"));
        dockWidget_3->setWindowTitle(QCoreApplication::translate("etherCatCongfig", "Device List"));
    }
};

namespace Ui {
// Adds nothing of its own; it makes the form available under the Ui namespace, as is usual for Qt
// forms.
class EtherCatDlg : public Ui_EtherCatDlg
{};
} // namespace Ui
