/*
 * Builds the widget tree of the master page and keeps a pointer to each widget, layout and spacer,
 * so that the page class can reach them. setupUi creates and arranges everything, then calls
 * retranslateUi to fill in the visible texts. Tabs and combo box items must exist before their
 * texts can be set, which fixes that order. The form does not store settings or check input. The
 * page passed to setupUi ends up owning the whole tree, while the form object just points into it.
 */
#pragma once

// The form of the master parameter page: "Basic" with name, cycle period, MAC address
// and cycle offset; "DC Clock" with the reference clock and the clock adjustment mode.

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QTabWidget>
#include <QWidget>

// The pointers have no initial value, so none may be used before setupUi has run. They own
// nothing: Qt's parent chain deletes the widgets along with the page, and the pointers dangle from
// then on. Destroying the form object leaves the widgets alone.
class Ui_masterparam
{
public:
    QGridLayout *gridLayout_8;
    QGroupBox *groupBox;
    QGridLayout *gridLayout_7;
    QTabWidget *tabWidget;
    QWidget *tab_generic;
    QGridLayout *gridLayout_5;
    QScrollArea *scrollArea;
    QWidget *scrollAreaWidgetContents;
    QGridLayout *gridLayout_4;
    QGroupBox *groupBox_2;
    QGridLayout *gridLayout_3;
    QLabel *label_2;
    QLineEdit *lineEdit_masterName;
    QLabel *label;
    // Offers six fixed periods, 125 to 4000 us, as plain item texts. No user data is attached, so
    // code that needs the number has to parse the current text or map the index.
    QComboBox *comboBox_cyclicTime;
    QLabel *label_3;
    QLineEdit *lineEdit_macAddress;
    QLabel *label_5;
    // Cycle offset in percent, 50 at the start; label_6 next to it shows the percent sign. No
    // validator is set here, so a reader of the field must be ready for text that is not a number.
    QLineEdit *lineEdit;
    QLabel *label_6;
    QSpacerItem *horizontalSpacer;
    QSpacerItem *verticalSpacer;
    QSpacerItem *verticalSpacer_2;
    QWidget *tab_dcclock;
    QGridLayout *gridLayout_6;
    QGroupBox *groupBox_3;
    QGridLayout *gridLayout;
    QLabel *label_4;
    QSpacerItem *horizontalSpacer_2;
    QLineEdit *lineEdit_referDcSlave;
    QSpacerItem *horizontalSpacer_3;
    QSpacerItem *horizontalSpacer_4;
    QGroupBox *groupBox_4;
    QGridLayout *gridLayout_2;
    QRadioButton *radioButton_dcMasterShift;
    QRadioButton *radioButton_dcBusShift;
    QSpacerItem *verticalSpacer_3;

    // Call this once per page, before any other use of the form. A widget gets its parent when it
    // is created, but a group is placed in the outer grid only after it has been filled. The page
    // must not have a layout yet, since a widget takes just one.
    void setupUi(QWidget *page)
    {
        if (page->objectName().isEmpty())
            page->setObjectName(QStringLiteral("masterparam"));
        page->resize(552, 336);
        gridLayout_8 = new QGridLayout(page);
        gridLayout_8->setObjectName(QStringLiteral("gridLayout_8"));
        groupBox = new QGroupBox(page);
        groupBox->setObjectName(QStringLiteral("groupBox"));
        gridLayout_7 = new QGridLayout(groupBox);
        gridLayout_7->setObjectName(QStringLiteral("gridLayout_7"));
        tabWidget = new QTabWidget(groupBox);
        tabWidget->setObjectName(QStringLiteral("tabWidget"));
        // Created without a parent because addTab further down hands it to tabWidget, which owns
        // it from then on.
        tab_generic = new QWidget();
        tab_generic->setObjectName(QStringLiteral("tab_generic"));
        gridLayout_5 = new QGridLayout(tab_generic);
        gridLayout_5->setObjectName(QStringLiteral("gridLayout_5"));
        scrollArea = new QScrollArea(tab_generic);
        scrollArea->setObjectName(QStringLiteral("scrollArea"));
        // The scroll area now fits the contents to its viewport and scrolls only when their
        // minimum size does not fit. The 487 by 240 geometry below is therefore just a starting
        // value.
        scrollArea->setWidgetResizable(true);
        scrollAreaWidgetContents = new QWidget();
        scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
        scrollAreaWidgetContents->setGeometry(QRect(0, 0, 487, 240));
        gridLayout_4 = new QGridLayout(scrollAreaWidgetContents);
        gridLayout_4->setObjectName(QStringLiteral("gridLayout_4"));
        groupBox_2 = new QGroupBox(scrollAreaWidgetContents);
        groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
        gridLayout_3 = new QGridLayout(groupBox_2);
        gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
        label_2 = new QLabel(groupBox_2);
        label_2->setObjectName(QStringLiteral("label_2"));
        gridLayout_3->addWidget(label_2, 0, 0, 1, 1);
        lineEdit_masterName = new QLineEdit(groupBox_2);
        lineEdit_masterName->setObjectName(QStringLiteral("lineEdit_masterName"));
        // Spans columns 1 and 2 so that the field ends level with the percent sign in row 3, where
        // the input takes column 1 and the sign column 2.
        gridLayout_3->addWidget(lineEdit_masterName, 0, 1, 1, 2);
        label = new QLabel(groupBox_2);
        label->setObjectName(QStringLiteral("label"));
        gridLayout_3->addWidget(label, 1, 0, 1, 1);
        comboBox_cyclicTime = new QComboBox(groupBox_2);
        // Reserves indexes 0 to 5 with empty items. setItemText in retranslateUi has no effect on
        // an index that does not exist, so this count must grow together with the texts there.
        for (int i = 0; i < 6; ++i)
            comboBox_cyclicTime->addItem(QString());
        comboBox_cyclicTime->setObjectName(QStringLiteral("comboBox_cyclicTime"));
        gridLayout_3->addWidget(comboBox_cyclicTime, 1, 1, 1, 2);
        label_3 = new QLabel(groupBox_2);
        label_3->setObjectName(QStringLiteral("label_3"));
        gridLayout_3->addWidget(label_3, 2, 0, 1, 1);
        lineEdit_macAddress = new QLineEdit(groupBox_2);
        lineEdit_macAddress->setObjectName(QStringLiteral("lineEdit_macAddress"));
        gridLayout_3->addWidget(lineEdit_macAddress, 2, 1, 1, 2);
        label_5 = new QLabel(groupBox_2);
        label_5->setObjectName(QStringLiteral("label_5"));
        gridLayout_3->addWidget(label_5, 3, 0, 1, 1);
        lineEdit = new QLineEdit(groupBox_2);
        lineEdit->setObjectName(QStringLiteral("lineEdit"));
        gridLayout_3->addWidget(lineEdit, 3, 1, 1, 1);
        label_6 = new QLabel(groupBox_2);
        label_6->setObjectName(QStringLiteral("label_6"));
        gridLayout_3->addWidget(label_6, 3, 2, 1, 1);
        // Soaks up the spare width right of the percent sign. The 157 is only a preferred width
        // that may shrink or grow, while the Minimum policy makes the 20 a lower bound for the
        // height.
        horizontalSpacer = new QSpacerItem(157, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        gridLayout_3->addItem(horizontalSpacer, 3, 3, 1, 1);
        verticalSpacer = new QSpacerItem(20, 37, QSizePolicy::Minimum, QSizePolicy::Expanding);
        gridLayout_3->addItem(verticalSpacer, 4, 1, 1, 1);
        gridLayout_4->addWidget(groupBox_2, 0, 0, 1, 1);
        verticalSpacer_2 = new QSpacerItem(20, 38, QSizePolicy::Minimum, QSizePolicy::Expanding);
        gridLayout_4->addItem(verticalSpacer_2, 1, 0, 1, 1);
        // setWidget comes after the contents have their layout; a layout added later would leave
        // them invisible. The scroll area also takes ownership here.
        scrollArea->setWidget(scrollAreaWidgetContents);
        gridLayout_5->addWidget(scrollArea, 0, 0, 1, 1);
        tabWidget->addTab(tab_generic, QString());

        tab_dcclock = new QWidget();
        tab_dcclock->setObjectName(QStringLiteral("tab_dcclock"));
        gridLayout_6 = new QGridLayout(tab_dcclock);
        gridLayout_6->setObjectName(QStringLiteral("gridLayout_6"));
        groupBox_3 = new QGroupBox(tab_dcclock);
        groupBox_3->setObjectName(QStringLiteral("groupBox_3"));
        gridLayout = new QGridLayout(groupBox_3);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        label_4 = new QLabel(groupBox_3);
        label_4->setObjectName(QStringLiteral("label_4"));
        gridLayout->addWidget(label_4, 0, 0, 1, 1);
        horizontalSpacer_2 = new QSpacerItem(69, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        gridLayout->addItem(horizontalSpacer_2, 0, 1, 1, 1);
        lineEdit_referDcSlave = new QLineEdit(groupBox_3);
        lineEdit_referDcSlave->setObjectName(QStringLiteral("lineEdit_referDcSlave"));
        gridLayout->addWidget(lineEdit_referDcSlave, 0, 2, 1, 1);
        horizontalSpacer_3 = new QSpacerItem(88, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        gridLayout->addItem(horizontalSpacer_3, 0, 3, 1, 1);
        horizontalSpacer_4 = new QSpacerItem(108, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        gridLayout->addItem(horizontalSpacer_4, 0, 4, 1, 1);
        gridLayout_6->addWidget(groupBox_3, 0, 0, 1, 1);
        groupBox_4 = new QGroupBox(tab_dcclock);
        groupBox_4->setObjectName(QStringLiteral("groupBox_4"));
        gridLayout_2 = new QGridLayout(groupBox_4);
        gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
        // Both radio buttons have groupBox_4 as parent, which makes Qt treat them as one exclusive
        // pair. The bus shift button is the one checked at the start.
        radioButton_dcMasterShift = new QRadioButton(groupBox_4);
        radioButton_dcMasterShift->setObjectName(QStringLiteral("radioButton_dcMasterShift"));
        radioButton_dcMasterShift->setChecked(false);
        gridLayout_2->addWidget(radioButton_dcMasterShift, 0, 0, 1, 1);
        radioButton_dcBusShift = new QRadioButton(groupBox_4);
        radioButton_dcBusShift->setObjectName(QStringLiteral("radioButton_dcBusShift"));
        radioButton_dcBusShift->setChecked(true);
        gridLayout_2->addWidget(radioButton_dcBusShift, 1, 0, 1, 1);
        gridLayout_6->addWidget(groupBox_4, 1, 0, 1, 1);
        verticalSpacer_3 = new QSpacerItem(20, 80, QSizePolicy::Minimum, QSizePolicy::Expanding);
        gridLayout_6->addItem(verticalSpacer_3, 2, 0, 1, 1);
        tabWidget->addTab(tab_dcclock, QString());

        gridLayout_7->addWidget(tabWidget, 0, 0, 1, 1);
        gridLayout_8->addWidget(groupBox, 0, 0, 1, 1);

        retranslateUi(page);
        tabWidget->setCurrentIndex(0);
        // Index 3 is the item "1000", so a new page starts with a period of 1000 us. Without this
        // line the selection would stay at index 0, "125", where adding the first item put it.
        comboBox_cyclicTime->setCurrentIndex(3);
        // Connects slots of the page that are named after the pattern on_object_signal. It
        // searches the children by object name, so they must all be named and parented by now, and
        // renaming an object cuts off its slot. Running last also keeps signals caused by the
        // initial values away from those slots.
        QMetaObject::connectSlotsByName(page);
    }

    // May be run again after a change of language. Translations are found by the context
    // "masterparam" plus the English source text, so editing either loses the existing
    // translation. A repeat call writes 50 into the offset field again, over anything typed there,
    // but keeps the selected period because only item texts change.
    void retranslateUi(QWidget *page)
    {
        page->setWindowTitle(QCoreApplication::translate("masterparam", "masterparam"));
        groupBox->setTitle(QCoreApplication::translate("masterparam", "Main Equipmentedit"));
        groupBox_2->setTitle(QCoreApplication::translate("masterparam", "Universal"));
        label_2->setText(QCoreApplication::translate("masterparam", "Name"));
        label->setText(QCoreApplication::translate("masterparam", "Cycle Period [us]"));
        comboBox_cyclicTime->setItemText(0, QCoreApplication::translate("masterparam", "125"));
        comboBox_cyclicTime->setItemText(1, QCoreApplication::translate("masterparam", "250"));
        comboBox_cyclicTime->setItemText(2, QCoreApplication::translate("masterparam", "500"));
        comboBox_cyclicTime->setItemText(3, QCoreApplication::translate("masterparam", "1000"));
        comboBox_cyclicTime->setItemText(4, QCoreApplication::translate("masterparam", "2000"));
        comboBox_cyclicTime->setItemText(5, QCoreApplication::translate("masterparam", "4000"));
        label_3->setText(QCoreApplication::translate("masterparam", "Mac Address"));
        label_5->setText(QCoreApplication::translate("masterparam", "Cycle offset "));
        lineEdit->setText(QCoreApplication::translate("masterparam", "50"));
        label_6->setText(QCoreApplication::translate("masterparam", "%"));
        // Finding the index through the widget keeps each title on its own tab even if the order
        // of the addTab calls changes.
        tabWidget->setTabText(tabWidget->indexOf(tab_generic),
                              QCoreApplication::translate("masterparam", "Basic"));
        groupBox_3->setTitle(QCoreApplication::translate("masterparam", "Reference Clock"));
        label_4->setText(QCoreApplication::translate("masterparam", "Name"));
        groupBox_4->setTitle(QCoreApplication::translate("masterparam", "Clock Adjustment"));
        radioButton_dcMasterShift->setText(QCoreApplication::translate(
            "masterparam", "Master shift(EtherCAT Master Time controlled by Reference Clock)"));
        radioButton_dcBusShift->setText(QCoreApplication::translate(
            "masterparam", "Bus shift(Reference Clock controlled by EtherCAT Master Time)"));
        tabWidget->setTabText(tabWidget->indexOf(tab_dcclock),
                              QCoreApplication::translate("masterparam", "DC Clock"));
    }
};

namespace Ui {
// Gives the page the customary Qt spelling Ui::masterparam and adds nothing to the base class.
class masterparam : public Ui_masterparam
{};
} // namespace Ui
