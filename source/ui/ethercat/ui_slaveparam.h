/*
 * Builds the tabbed form for one slave and exposes its widgets to the page class. setupUi works
 * through the tabs in order, using small private helpers that create one object, name it and
 * return it for the matching pointer. It then calls retranslateUi for the texts and sets the
 * initial tab and combo box selection, and last connects slots by name. The Rx and Tx views share
 * their creation and header helpers, so both sides keep the same columns. The PDO edit button, the
 * synchronization unit, the reset lock and the value editor start disabled, and no code in the
 * form enables them.
 */
#pragma once

// The form of the slave parameter page: "Basic", "PDO Mapping", "DC Clock",
// "CoE Object Dictionary" and "PDO Data". The page fills the trees, tables and the
// combo boxes without items at run time.

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWidget>

// The pointers are unset until setupUi has run and do not own what they point to. Widgets belong
// to their Qt parent and spacers to their layout, so everything goes away with the page, however
// long the form object lives.
class Ui_slaveparam
{
public:
    QGridLayout *gridLayout_2;
    // Sits inside gridLayout_2 and not directly on a widget, which is why it is created with a
    // null parent.
    QGridLayout *gridLayout;
    QGroupBox *groupBox;
    QGridLayout *gridLayout_3;
    QTabWidget *tabWidget_slaveEdit;
    QWidget *tab_generic;
    QGridLayout *gridLayout_5;
    QScrollArea *scrollArea;
    QWidget *scrollAreaWidgetContents;
    QGridLayout *gridLayout_7;
    QGroupBox *groupBox_2;
    QGridLayout *gridLayout_6;
    QSpacerItem *horizontalSpacer;
    QSpacerItem *horizontalSpacer_2;
    QSpinBox *spinBox_stationAddress;
    QSpacerItem *horizontalSpacer_3;
    QSpacerItem *horizontalSpacer_4;
    QLabel *label;
    QSpacerItem *verticalSpacer;
    QGroupBox *groupBox_3;
    QGridLayout *gridLayout_8;
    // Value next to the caption label_5, "Product Code". Like the other label_Device fields it
    // shows "No" until the page writes the real text.
    QLabel *label_DeviceProduct;
    QLabel *label_2;
    QLabel *label_6;
    QLabel *label_5;
    QLabel *label_4;
    // Read-only, so it shows the device name and lets the user select and copy it, but not change
    // it.
    QLineEdit *lineEdit_DeviceName;
    QLabel *label_3;
    QLabel *label_DeviceDscri;
    QLabel *label_DeviceVendor;
    QLabel *label_7;
    QLabel *label_DeviceRevision;
    QLabel *label_DevicePath;
    QGroupBox *groupBox_13;
    QGridLayout *gridLayout_24;
    QGridLayout *gridLayout_26;
    QGroupBox *groupBox_PdoMode;
    QGridLayout *gridLayout_27;
    QGridLayout *gridLayout_28;
    // The three mode buttons form one exclusive group through their common parent
    // groupBox_PdoMode. None is checked at the start, so code reading them has to handle the case
    // of no choice.
    QRadioButton *radio_torMode;
    QRadioButton *radio_velMode;
    QRadioButton *radio_posMode;
    QGroupBox *groupBox_14;
    QHBoxLayout *horizontalLayout_5;
    QHBoxLayout *horizontalLayout_4;
    // Exclusive with radioButton_expertMode only. Their parent groupBox_14 keeps them apart from
    // the three mode buttons, so one choice can be held in each group. This pair also starts with
    // neither checked.
    QRadioButton *radioButton_normalMode;
    QRadioButton *radioButton_expertMode;
    QWidget *tab_pdomapp;
    QGridLayout *gridLayout_20;
    QGridLayout *gridLayout_21;
    QGroupBox *groupBox_12;
    QGridLayout *gridLayout_23;
    QTreeWidget *treeWidget_Rxpdo;
    QGroupBox *groupBox_7;
    QGridLayout *gridLayout_22;
    QTreeWidget *treeWidget_Txpdo;
    QSpacerItem *verticalSpacer_2;
    QHBoxLayout *horizontalLayout_3;
    QHBoxLayout *horizontalLayout_9;
    QSpacerItem *horizontalSpacer_5;
    QSpacerItem *horizontalSpacer_6;
    QPushButton *pushButton_PdoEdit;
    QHBoxLayout *horizontalLayout_10;
    QSpacerItem *horizontalSpacer_7;
    QLabel *label_17;
    QWidget *tab_dcclock;
    QGridLayout *gridLayout_4;
    QGroupBox *groupBox_6;
    QGridLayout *gridLayout_12;
    QScrollArea *scrollArea_2;
    QWidget *scrollAreaWidgetContents_2;
    QGridLayout *gridLayout_14;
    // Outer switch for both units. It is checkable and starts checked but disabled, so its
    // children are unusable until it is enabled.
    QGroupBox *groupBox_SyncUnit;
    QGridLayout *gridLayout_15;
    // "Unit 0", checked at the start. Unchecking the box title disables all the fields inside,
    // which is standard for a checkable QGroupBox.
    QGroupBox *groupBox_8;
    QGridLayout *gridLayout_16;
    QGroupBox *groupBox_9;
    QGridLayout *gridLayout_17;
    // Shows the cycle next to comboBox_syncCycleSelect. It is empty after retranslateUi, and the
    // unit "us" stands in the separate label_18, so only the number belongs here.
    QLabel *label_syncUnitCycle;
    QRadioButton *radioButton_userDefine;
    QLineEdit *lineEdit_userDefineCycle;
    QSpacerItem *horizontalSpacer_8;
    QSpacerItem *horizontalSpacer_9;
    QRadioButton *radioButton_cycleSelect;
    QSpacerItem *horizontalSpacer_10;
    QSpacerItem *horizontalSpacer_11;
    QLabel *label_18;
    // Factor on the cycle, from "/100" through "x1" to "x100". The form only lists the texts and
    // computes nothing from them.
    QComboBox *comboBox_syncCycleSelect;
    QHBoxLayout *horizontalLayout;
    QLabel *label_8;
    // Shift time of "Unit 0"; its counterpart for "Unit 1" is lineEdit_9.
    QLineEdit *lineEdit_shiftTime;
    QSpacerItem *horizontalSpacer_12;
    QSpacerItem *horizontalSpacer_13;
    QSpacerItem *horizontalSpacer_14;
    QSpacerItem *horizontalSpacer_15;
    QSpacerItem *verticalSpacer_3;
    // "Unit 1", unchecked at the start, so its fields stay disabled even after groupBox_SyncUnit
    // has been enabled.
    QGroupBox *groupBox_10;
    QGridLayout *gridLayout_18;
    QGroupBox *groupBox_11;
    QGridLayout *gridLayout_19;
    // Belongs to radioButton_4, "Sync 0 Cycle", in row 1, with label_11 beside it. It has no items
    // after setupUi, so its current index is -1 until some are added.
    QComboBox *comboBox_4;
    QRadioButton *radioButton_5;
    QSpacerItem *horizontalSpacer_16;
    QSpacerItem *horizontalSpacer_17;
    QSpacerItem *horizontalSpacer_18;
    QLabel *label_11;
    QRadioButton *radioButton_3;
    QRadioButton *radioButton_4;
    // Belongs to radioButton_3, "Sync Unit Cycle", in row 0, with label_10 beside it. It also
    // starts without items.
    QComboBox *comboBox_3;
    // Input for the "Custom" choice of "Unit 1", in the same row as radioButton_5.
    QLineEdit *lineEdit_8;
    QSpacerItem *horizontalSpacer_19;
    QLabel *label_10;
    QSpacerItem *horizontalSpacer_20;
    QSpacerItem *horizontalSpacer_21;
    QSpacerItem *horizontalSpacer_22;
    QHBoxLayout *horizontalLayout_2;
    QLabel *label_9;
    QLineEdit *lineEdit_9;
    QSpacerItem *horizontalSpacer_23;
    QSpacerItem *horizontalSpacer_24;
    QSpacerItem *horizontalSpacer_25;
    QSpacerItem *horizontalSpacer_26;
    QGridLayout *gridLayout_13;
    QSpacerItem *horizontalSpacer_27;
    QSpacerItem *horizontalSpacer_28;
    QCheckBox *checkBox_ResetLock;
    QSpacerItem *horizontalSpacer_29;
    QSpacerItem *horizontalSpacer_30;
    QComboBox *comboBox_DcMode;
    QLabel *label_16;
    QLabel *label_15;
    QLabel *label_14;
    // Synchronization cycle as shown to the user. It is read-only, so its text can change only
    // from code.
    QLineEdit *lineEdit_SyncCycle;
    QSpacerItem *horizontalSpacer_31;
    QSpacerItem *horizontalSpacer_32;
    QSpacerItem *verticalSpacer_4;
    // The "CoE Object Dictionary" tab, in spite of its bare name.
    QWidget *tab;
    QGridLayout *gridLayout_9;
    QGroupBox *groupBox_4;
    QGridLayout *gridLayout_10;
    QTreeWidget *treeWidget_CoeObject;
    QGroupBox *groupBox_5;
    QGridLayout *gridLayout_11;
    QLabel *label_13;
    // New value for an object dictionary entry. It sits in groupBox_5, which starts disabled, so
    // it takes no input until that group is enabled.
    QLineEdit *lineEdit_2;
    // The "Reset" button, placed to the right of "Write".
    QPushButton *pushButton_2;
    // The "Write" button. Slots connected by name depend on the object names pushButton and
    // pushButton_2, so swapping those names would swap the actions.
    QPushButton *pushButton;
    QSpacerItem *horizontalSpacer_33;
    QWidget *tab_pdodata;
    QGridLayout *gridLayout_29;
    QTableWidget *tableWidget_rxpdo;
    QTableWidget *tableWidget_txpdo;

    // Run once on a page that has no layout yet, and before touching any pointer above. Row and
    // column numbers decide where a widget appears, while the order of creation decides the
    // default order of the Tab key, so moving lines can change keyboard use without changing the
    // picture.
    void setupUi(QWidget *page)
    {
        if (page->objectName().isEmpty())
            page->setObjectName(QStringLiteral("slaveparam"));
        page->resize(622, 429);
        gridLayout_2 = grid(page, "gridLayout_2");
        // Has no owner until addLayout near the end puts it into gridLayout_2. Its group box is
        // given the page as parent directly and does not depend on that step.
        gridLayout = grid(nullptr, "gridLayout");
        groupBox = box(page, "groupBox");
        gridLayout_3 = grid(groupBox, "gridLayout_3");
        tabWidget_slaveEdit = new QTabWidget(groupBox);
        tabWidget_slaveEdit->setObjectName(QStringLiteral("tabWidget_slaveEdit"));

        // Basic
        tab_generic = tabPage("tab_generic");
        gridLayout_5 = grid(tab_generic, "gridLayout_5");
        scrollArea = new QScrollArea(tab_generic);
        scrollArea->setObjectName(QStringLiteral("scrollArea"));
        // Lets the scroll area size the contents to its viewport, so the geometry set below is
        // only a starting value.
        scrollArea->setWidgetResizable(true);
        scrollAreaWidgetContents = new QWidget();
        scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
        scrollAreaWidgetContents->setGeometry(QRect(0, 0, 538, 352));
        gridLayout_7 = grid(scrollAreaWidgetContents, "gridLayout_7");
        groupBox_2 = box(scrollAreaWidgetContents, "groupBox_2");
        gridLayout_6 = grid(groupBox_2, "gridLayout_6");
        horizontalSpacer = hSpacer(gridLayout_6, 0, 1);
        horizontalSpacer_2 = hSpacer(gridLayout_6, 0, 3);
        spinBox_stationAddress = new QSpinBox(groupBox_2);
        spinBox_stationAddress->setObjectName(QStringLiteral("spinBox_stationAddress"));
        // The range is set before the value because QSpinBox clamps: a later setValue(20000) would
        // end up as 10000, and a negative number as 0.
        spinBox_stationAddress->setRange(0, 10000);
        spinBox_stationAddress->setSingleStep(1);
        spinBox_stationAddress->setValue(0);
        gridLayout_6->addWidget(spinBox_stationAddress, 0, 2, 1, 1);
        horizontalSpacer_3 = hSpacer(gridLayout_6, 0, 4);
        horizontalSpacer_4 = hSpacer(gridLayout_6, 0, 5);
        label = labelAt(groupBox_2, "label", gridLayout_6, 0, 0);
        verticalSpacer = vSpacer(gridLayout_6, 1, 0, 40);
        // Gives the six columns equal weight. The spin box in column 2 thus gets about a sixth of
        // the width, and the spacers in columns 1 and 3 to 5 hold the rest open.
        for (int c = 0; c < 6; ++c)
            gridLayout_6->setColumnStretch(c, 1);
        gridLayout_7->addWidget(groupBox_2, 0, 0, 1, 1);

        groupBox_3 = box(scrollAreaWidgetContents, "groupBox_3");
        gridLayout_8 = grid(groupBox_3, "gridLayout_8");
        // Row and column, not the order of these lines, pair a caption with its value: captions
        // are in column 0 and values in column 1. Row 3, for example, joins label_5, "Product
        // Code", with label_DeviceProduct.
        label_DeviceProduct = labelAt(groupBox_3, "label_DeviceProduct", gridLayout_8, 3, 1);
        label_2 = labelAt(groupBox_3, "label_2", gridLayout_8, 0, 0);
        label_6 = labelAt(groupBox_3, "label_6", gridLayout_8, 4, 0);
        label_5 = labelAt(groupBox_3, "label_5", gridLayout_8, 3, 0);
        label_4 = labelAt(groupBox_3, "label_4", gridLayout_8, 2, 0);
        lineEdit_DeviceName = new QLineEdit(groupBox_3);
        lineEdit_DeviceName->setObjectName(QStringLiteral("lineEdit_DeviceName"));
        lineEdit_DeviceName->setEnabled(true);
        // Read-only instead of disabled, so the text keeps its normal look and can still be
        // selected.
        lineEdit_DeviceName->setReadOnly(true);
        gridLayout_8->addWidget(lineEdit_DeviceName, 0, 1, 1, 1);
        label_3 = labelAt(groupBox_3, "label_3", gridLayout_8, 1, 0);
        label_DeviceDscri = labelAt(groupBox_3, "label_DeviceDscri", gridLayout_8, 1, 1);
        label_DeviceVendor = labelAt(groupBox_3, "label_DeviceVendor", gridLayout_8, 2, 1);
        label_7 = labelAt(groupBox_3, "label_7", gridLayout_8, 5, 0);
        label_DeviceRevision = labelAt(groupBox_3, "label_DeviceRevision", gridLayout_8, 4, 1);
        label_DevicePath = labelAt(groupBox_3, "label_DevicePath", gridLayout_8, 5, 1);
        gridLayout_7->addWidget(groupBox_3, 2, 0, 1, 1);

        groupBox_13 = box(scrollAreaWidgetContents, "groupBox_13");
        gridLayout_24 = grid(groupBox_13, "gridLayout_24");
        // Nested grid with the user mode buttons in row 0 and the mapping modes in row 1. It is
        // attached to gridLayout_24 once both groups are filled.
        gridLayout_26 = grid(nullptr, "gridLayout_26");
        groupBox_PdoMode = box(groupBox_13, "groupBox_PdoMode");
        gridLayout_27 = grid(groupBox_PdoMode, "gridLayout_27");
        gridLayout_28 = grid(nullptr, "gridLayout_28");
        // Created in the order torque, speed, location but placed in columns 2, 1 and 0, so the
        // screen reads location, speed, torque from left to right.
        radio_torMode = radio(groupBox_PdoMode, "radio_torMode", false);
        gridLayout_28->addWidget(radio_torMode, 0, 2, 1, 1);
        radio_velMode = radio(groupBox_PdoMode, "radio_velMode", false);
        gridLayout_28->addWidget(radio_velMode, 0, 1, 1, 1);
        radio_posMode = radio(groupBox_PdoMode, "radio_posMode", false);
        gridLayout_28->addWidget(radio_posMode, 0, 0, 1, 1);
        gridLayout_27->addLayout(gridLayout_28, 0, 0, 1, 1);
        groupBox_14 = box(groupBox_13, "groupBox_14");
        // Hides the frame, so that the pair looks like a plain row inside groupBox_13. A rule
        // without a selector also applies to child widgets, so the two radio buttons receive it as
        // well.
        groupBox_14->setStyleSheet(QStringLiteral("border:none"));
        horizontalLayout_5 = new QHBoxLayout(groupBox_14);
        horizontalLayout_5->setObjectName(QStringLiteral("horizontalLayout_5"));
        horizontalLayout_4 = new QHBoxLayout();
        horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
        radioButton_normalMode = radio(groupBox_14, "radioButton_normalMode", false);
        horizontalLayout_4->addWidget(radioButton_normalMode);
        radioButton_expertMode = radio(groupBox_14, "radioButton_expertMode", false);
        horizontalLayout_4->addWidget(radioButton_expertMode);
        horizontalLayout_5->addLayout(horizontalLayout_4);
        gridLayout_26->addWidget(groupBox_14, 0, 0, 1, 1);
        gridLayout_26->addWidget(groupBox_PdoMode, 1, 0, 1, 1);
        gridLayout_24->addLayout(gridLayout_26, 0, 0, 1, 1);
        gridLayout_7->addWidget(groupBox_13, 1, 0, 1, 1);
        // Shares the height among address, user mode and information in the ratio 1 to 2 to 4.
        // With 700 pixels that is roughly 100, 200 and 400, as far as the contents allow. The same
        // numbers serve as minimum heights in pixels, too small to matter for a filled row.
        const int basicStretch[3] = {1, 2, 4};
        for (int r = 0; r < 3; ++r) {
            gridLayout_7->setRowStretch(r, basicStretch[r]);
            gridLayout_7->setRowMinimumHeight(r, basicStretch[r]);
        }
        // Must follow the filling of gridLayout_7, since contents that get their layout after
        // setWidget are not shown.
        scrollArea->setWidget(scrollAreaWidgetContents);
        gridLayout_5->addWidget(scrollArea, 0, 0, 1, 1);
        tabWidget_slaveEdit->addTab(tab_generic, QString());

        // PDO Mapping
        tab_pdomapp = tabPage("tab_pdomapp");
        gridLayout_20 = grid(tab_pdomapp, "gridLayout_20");
        gridLayout_21 = grid(nullptr, "gridLayout_21");
        groupBox_12 = box(tab_pdomapp, "groupBox_12");
        gridLayout_23 = grid(groupBox_12, "gridLayout_23");
        treeWidget_Rxpdo = pdoTree(groupBox_12, "treeWidget_Rxpdo");
        gridLayout_23->addWidget(treeWidget_Rxpdo, 0, 0, 1, 1);
        // Column 2 puts RxPdo on the right, although it is created first; TxPdo goes to column 0
        // on the left.
        gridLayout_21->addWidget(groupBox_12, 0, 2, 1, 1);
        groupBox_7 = box(tab_pdomapp, "groupBox_7");
        gridLayout_22 = grid(groupBox_7, "gridLayout_22");
        treeWidget_Txpdo = pdoTree(groupBox_7, "treeWidget_Txpdo");
        // Columns 0 and 1 of this grid are empty and take no room, so the tree fills the whole
        // group.
        gridLayout_22->addWidget(treeWidget_Txpdo, 0, 2, 1, 1);
        gridLayout_21->addWidget(groupBox_7, 0, 0, 1, 1);
        // Stands in the column between the trees. Its width of 20 is a lower bound under the
        // Minimum policy, which keeps a gap between the two groups.
        verticalSpacer_2 = vSpacer(gridLayout_21, 0, 1, 40);
        gridLayout_20->addLayout(gridLayout_21, 1, 0, 1, 1);
        horizontalLayout_3 = hbox("horizontalLayout_3");
        horizontalLayout_9 = hbox("horizontalLayout_9");
        horizontalSpacer_5 = hSpacer(horizontalLayout_9);
        horizontalSpacer_6 = hSpacer(horizontalLayout_9);
        // The same stretch of 8 before and after the button, which itself has stretch 0, keeps it
        // near the middle at its natural width.
        horizontalLayout_3->addLayout(horizontalLayout_9, 8);
        pushButton_PdoEdit = new QPushButton(tab_pdomapp);
        pushButton_PdoEdit->setObjectName(QStringLiteral("pushButton_PdoEdit"));
        // Starts disabled; whoever has PDO data to edit must enable it.
        pushButton_PdoEdit->setEnabled(false);
        horizontalLayout_3->addWidget(pushButton_PdoEdit);
        horizontalLayout_10 = hbox("horizontalLayout_10");
        horizontalSpacer_7 = hSpacer(horizontalLayout_10);
        label_17 = new QLabel(tab_pdomapp);
        label_17->setObjectName(QStringLiteral("label_17"));
        horizontalLayout_10->addWidget(label_17);
        horizontalLayout_3->addLayout(horizontalLayout_10, 8);
        gridLayout_20->addLayout(horizontalLayout_3, 2, 0, 1, 1);
        tabWidget_slaveEdit->addTab(tab_pdomapp, QString());

        // DC Clock
        tab_dcclock = tabPage("tab_dcclock");
        gridLayout_4 = grid(tab_dcclock, "gridLayout_4");
        groupBox_6 = box(tab_dcclock, "groupBox_6");
        gridLayout_12 = grid(groupBox_6, "gridLayout_12");
        scrollArea_2 = new QScrollArea(groupBox_6);
        scrollArea_2->setObjectName(QStringLiteral("scrollArea_2"));
        scrollArea_2->setWidgetResizable(true);
        scrollAreaWidgetContents_2 = new QWidget();
        scrollAreaWidgetContents_2->setObjectName(QStringLiteral("scrollAreaWidgetContents_2"));
        scrollAreaWidgetContents_2->setGeometry(QRect(0, 0, 518, 363));
        gridLayout_14 = grid(scrollAreaWidgetContents_2, "gridLayout_14");
        groupBox_SyncUnit = box(scrollAreaWidgetContents_2, "groupBox_SyncUnit");
        // Disables the whole subtree. Enabling this box later brings back the children, except
        // those held off by an unchecked inner box such as groupBox_10.
        groupBox_SyncUnit->setEnabled(false);
        groupBox_SyncUnit->setAcceptDrops(false);
        groupBox_SyncUnit->setFlat(false);
        groupBox_SyncUnit->setCheckable(true);
        groupBox_SyncUnit->setChecked(true);
        gridLayout_15 = grid(groupBox_SyncUnit, "gridLayout_15");
        groupBox_8 = box(groupBox_SyncUnit, "groupBox_8");
        groupBox_8->setCheckable(true);
        groupBox_8->setChecked(true);
        gridLayout_16 = grid(groupBox_8, "gridLayout_16");
        groupBox_9 = box(groupBox_8, "groupBox_9");
        gridLayout_17 = grid(groupBox_9, "gridLayout_17");
        // Row 0 holds the selectable cycle and row 1 the custom one. The label sits in column 2,
        // directly before "us" in column 3.
        label_syncUnitCycle = labelAt(groupBox_9, "label_syncUnitCycle", gridLayout_17, 0, 2);
        radioButton_userDefine = radio(groupBox_9, "radioButton_userDefine", false);
        gridLayout_17->addWidget(radioButton_userDefine, 1, 0, 1, 1);
        lineEdit_userDefineCycle = lineEditAt(groupBox_9, "lineEdit_userDefineCycle");
        gridLayout_17->addWidget(lineEdit_userDefineCycle, 1, 1, 1, 1);
        horizontalSpacer_8 = hSpacer(gridLayout_17, 1, 4);
        horizontalSpacer_9 = hSpacer(gridLayout_17, 1, 5);
        radioButton_cycleSelect = radio(groupBox_9, "radioButton_cycleSelect", true);
        gridLayout_17->addWidget(radioButton_cycleSelect, 0, 0, 1, 1);
        horizontalSpacer_10 = hSpacer(gridLayout_17, 0, 4);
        horizontalSpacer_11 = hSpacer(gridLayout_17, 0, 5);
        label_18 = labelAt(groupBox_9, "label_18", gridLayout_17, 0, 3);
        comboBox_syncCycleSelect = new QComboBox(groupBox_9);
        // Creates empty items for the 27 factors. The count must match the cycles table and its
        // loop in retranslateUi: fewer items would drop the last texts, and more would leave blank
        // entries.
        for (int i = 0; i < 27; ++i)
            comboBox_syncCycleSelect->addItem(QString());
        comboBox_syncCycleSelect->setObjectName(QStringLiteral("comboBox_syncCycleSelect"));
        gridLayout_17->addWidget(comboBox_syncCycleSelect, 0, 1, 1, 1);
        gridLayout_16->addWidget(groupBox_9, 1, 0, 1, 1);
        horizontalLayout = hbox("horizontalLayout");
        label_8 = new QLabel(groupBox_8);
        label_8->setObjectName(QStringLiteral("label_8"));
        horizontalLayout->addWidget(label_8);
        lineEdit_shiftTime = lineEditAt(groupBox_8, "lineEdit_shiftTime");
        horizontalLayout->addWidget(lineEdit_shiftTime);
        // Four expanding spacers in a row share the width with the input, which keeps the input to
        // a small part of the row.
        horizontalSpacer_12 = hSpacer(horizontalLayout);
        horizontalSpacer_13 = hSpacer(horizontalLayout);
        horizontalSpacer_14 = hSpacer(horizontalLayout);
        horizontalSpacer_15 = hSpacer(horizontalLayout);
        gridLayout_16->addLayout(horizontalLayout, 2, 0, 1, 1);
        verticalSpacer_3 = vSpacer(gridLayout_16, 3, 0, 40);
        gridLayout_15->addWidget(groupBox_8, 0, 0, 1, 1);

        groupBox_10 = box(groupBox_SyncUnit, "groupBox_10");
        groupBox_10->setCheckable(true);
        // Done before the children exist. An unchecked QGroupBox also disables widgets added
        // later, so everything created below starts out disabled.
        groupBox_10->setChecked(false);
        gridLayout_18 = grid(groupBox_10, "gridLayout_18");
        groupBox_11 = box(groupBox_10, "groupBox_11");
        gridLayout_19 = grid(groupBox_11, "gridLayout_19");
        comboBox_4 = new QComboBox(groupBox_11);
        comboBox_4->setObjectName(QStringLiteral("comboBox_4"));
        gridLayout_19->addWidget(comboBox_4, 1, 1, 1, 1);
        radioButton_5 = radio(groupBox_11, "radioButton_5", false);
        gridLayout_19->addWidget(radioButton_5, 2, 0, 1, 1);
        horizontalSpacer_16 = hSpacer(gridLayout_19, 2, 2);
        horizontalSpacer_17 = hSpacer(gridLayout_19, 2, 3);
        horizontalSpacer_18 = hSpacer(gridLayout_19, 2, 4);
        label_11 = labelAt(groupBox_11, "label_11", gridLayout_19, 1, 2);
        // The one button of this group that starts checked. The other two are passed false, and
        // the shared parent groupBox_11 keeps the three exclusive.
        radioButton_3 = radio(groupBox_11, "radioButton_3", true);
        gridLayout_19->addWidget(radioButton_3, 0, 0, 1, 1);
        radioButton_4 = radio(groupBox_11, "radioButton_4", false);
        gridLayout_19->addWidget(radioButton_4, 1, 0, 1, 1);
        comboBox_3 = new QComboBox(groupBox_11);
        comboBox_3->setObjectName(QStringLiteral("comboBox_3"));
        gridLayout_19->addWidget(comboBox_3, 0, 1, 1, 1);
        lineEdit_8 = lineEditAt(groupBox_11, "lineEdit_8");
        gridLayout_19->addWidget(lineEdit_8, 2, 1, 1, 1);
        horizontalSpacer_19 = hSpacer(gridLayout_19, 1, 3);
        label_10 = labelAt(groupBox_11, "label_10", gridLayout_19, 0, 2);
        horizontalSpacer_20 = hSpacer(gridLayout_19, 0, 3);
        horizontalSpacer_21 = hSpacer(gridLayout_19, 0, 4);
        horizontalSpacer_22 = hSpacer(gridLayout_19, 1, 4);
        gridLayout_18->addWidget(groupBox_11, 0, 0, 1, 1);
        horizontalLayout_2 = hbox("horizontalLayout_2");
        label_9 = new QLabel(groupBox_10);
        label_9->setObjectName(QStringLiteral("label_9"));
        horizontalLayout_2->addWidget(label_9);
        lineEdit_9 = lineEditAt(groupBox_10, "lineEdit_9");
        horizontalLayout_2->addWidget(lineEdit_9);
        horizontalSpacer_23 = hSpacer(horizontalLayout_2);
        horizontalSpacer_24 = hSpacer(horizontalLayout_2);
        horizontalSpacer_25 = hSpacer(horizontalLayout_2);
        horizontalSpacer_26 = hSpacer(horizontalLayout_2);
        gridLayout_18->addLayout(horizontalLayout_2, 1, 0, 1, 1);
        gridLayout_15->addWidget(groupBox_10, 1, 0, 1, 1);
        // Equal stretch gives both units the same share of the height.
        for (int r = 0; r < 2; ++r) {
            gridLayout_15->setRowStretch(r, 1);
            gridLayout_15->setRowMinimumHeight(r, 1);
        }
        gridLayout_14->addWidget(groupBox_SyncUnit, 0, 0, 1, 1);
        scrollArea_2->setWidget(scrollAreaWidgetContents_2);

        // Upper part of the tab: mode, synchronization cycle and reset lock in rows 0 to 2, with
        // captions in column 0. It lies outside groupBox_SyncUnit, so the mode can be chosen while
        // that box is disabled.
        gridLayout_13 = grid(nullptr, "gridLayout_13");
        horizontalSpacer_27 = hSpacer(gridLayout_13, 0, 2);
        horizontalSpacer_28 = hSpacer(gridLayout_13, 0, 3);
        checkBox_ResetLock = new QCheckBox(groupBox_6);
        checkBox_ResetLock->setObjectName(QStringLiteral("checkBox_ResetLock"));
        // Disabled by its own flag, so enabling other parts of the tab does not release it.
        checkBox_ResetLock->setEnabled(false);
        checkBox_ResetLock->setChecked(false);
        gridLayout_13->addWidget(checkBox_ResetLock, 2, 1, 1, 1);
        horizontalSpacer_29 = hSpacer(gridLayout_13, 1, 2);
        horizontalSpacer_30 = hSpacer(gridLayout_13, 1, 3);
        comboBox_DcMode = new QComboBox(groupBox_6);
        comboBox_DcMode->setObjectName(QStringLiteral("comboBox_DcMode"));
        gridLayout_13->addWidget(comboBox_DcMode, 0, 1, 1, 1);
        label_16 = labelAt(groupBox_6, "label_16", gridLayout_13, 2, 0);
        label_15 = labelAt(groupBox_6, "label_15", gridLayout_13, 1, 0);
        label_14 = labelAt(groupBox_6, "label_14", gridLayout_13, 0, 0);
        lineEdit_SyncCycle = lineEditAt(groupBox_6, "lineEdit_SyncCycle");
        lineEdit_SyncCycle->setReadOnly(true);
        gridLayout_13->addWidget(lineEdit_SyncCycle, 1, 1, 1, 1);
        horizontalSpacer_31 = hSpacer(gridLayout_13, 2, 2);
        horizontalSpacer_32 = hSpacer(gridLayout_13, 2, 3);
        verticalSpacer_4 = vSpacer(gridLayout_13, 3, 1, 40);
        gridLayout_12->addLayout(gridLayout_13, 0, 2, 1, 1);
        gridLayout_12->addWidget(scrollArea_2, 1, 2, 1, 1);
        // Gives the scrolling units three times the height of the mode fields: of 400 pixels,
        // about 100 and 300, if the contents allow it.
        gridLayout_12->setRowStretch(0, 1);
        gridLayout_12->setRowStretch(1, 3);
        gridLayout_12->setRowMinimumHeight(0, 1);
        gridLayout_12->setRowMinimumHeight(1, 3);
        gridLayout_4->addWidget(groupBox_6, 0, 0, 1, 1);
        tabWidget_slaveEdit->addTab(tab_dcclock, QString());

        // CoE Object Dictionary
        tab = tabPage("tab");
        gridLayout_9 = grid(tab, "gridLayout_9");
        groupBox_4 = box(tab, "groupBox_4");
        gridLayout_10 = grid(groupBox_4, "gridLayout_10");
        treeWidget_CoeObject = new QTreeWidget(groupBox_4);
        treeWidget_CoeObject->setObjectName(QStringLiteral("treeWidget_CoeObject"));
        // Has to agree with the six entries of coeHeader in retranslateUi.
        treeWidget_CoeObject->setColumnCount(6);
        gridLayout_10->addWidget(treeWidget_CoeObject, 0, 0, 1, 1);
        gridLayout_9->addWidget(groupBox_4, 0, 0, 1, 1);
        groupBox_5 = box(tab, "groupBox_5");
        // Blocks the value input and both buttons together. A single setEnabled(true) on the group
        // releases all three, as none of them is disabled on its own.
        groupBox_5->setEnabled(false);
        gridLayout_11 = grid(groupBox_5, "gridLayout_11");
        label_13 = labelAt(groupBox_5, "label_13", gridLayout_11, 0, 1);
        lineEdit_2 = lineEditAt(groupBox_5, "lineEdit_2");
        gridLayout_11->addWidget(lineEdit_2, 0, 2, 1, 1);
        pushButton_2 = new QPushButton(groupBox_5);
        pushButton_2->setObjectName(QStringLiteral("pushButton_2"));
        gridLayout_11->addWidget(pushButton_2, 0, 4, 1, 1);
        pushButton = new QPushButton(groupBox_5);
        pushButton->setObjectName(QStringLiteral("pushButton"));
        gridLayout_11->addWidget(pushButton, 0, 3, 1, 1);
        horizontalSpacer_33 = hSpacer(gridLayout_11, 0, 0);
        gridLayout_9->addWidget(groupBox_5, 1, 0, 1, 1);
        // The dictionary gets five parts of the height and the editor one, so 600 pixels split
        // into about 500 and 100.
        gridLayout_9->setRowStretch(0, 5);
        gridLayout_9->setRowStretch(1, 1);
        gridLayout_9->setRowMinimumHeight(0, 5);
        gridLayout_9->setRowMinimumHeight(1, 1);
        tabWidget_slaveEdit->addTab(tab, QString());

        // PDO Data
        tab_pdodata = tabPage("tab_pdodata");
        gridLayout_29 = grid(tab_pdodata, "gridLayout_29");
        tableWidget_rxpdo = pdoTable(tab_pdodata, "tableWidget_rxpdo");
        // The Tx table is in row 0 above this one and has the same column setup, so its header
        // serves for both. The header texts are still set here and would appear if the header were
        // shown.
        tableWidget_rxpdo->horizontalHeader()->setVisible(false);
        gridLayout_29->addWidget(tableWidget_rxpdo, 1, 0, 1, 1);
        tableWidget_txpdo = pdoTable(tab_pdodata, "tableWidget_txpdo");
        // This and the next line set what a QTableWidget already does by default, so the two
        // tables behave alike.
        tableWidget_txpdo->setDragEnabled(false);
        tableWidget_txpdo->setDragDropOverwriteMode(true);
        gridLayout_29->addWidget(tableWidget_txpdo, 0, 0, 1, 1);
        tabWidget_slaveEdit->addTab(tab_pdodata, QString());

        gridLayout_3->addWidget(tabWidget_slaveEdit, 0, 0, 1, 1);
        gridLayout->addWidget(groupBox, 0, 0, 1, 1);
        gridLayout_2->addLayout(gridLayout, 0, 0, 1, 1);

        // Comes after all tabs and combo box items have been created, because texts can be set
        // only on those that exist.
        retranslateUi(page);
        // Opens the form on "PDO Mapping". The number follows the order of the addTab calls, so a
        // tab inserted before it would require a new index.
        tabWidget_slaveEdit->setCurrentIndex(1);
        // Index 13 is "x1", the middle of the 27 entries, so the unit starts with the cycle
        // unchanged.
        comboBox_syncCycleSelect->setCurrentIndex(13);
        // Finds children by object name and connects page slots named on_object_signal. It has to
        // follow the naming and parenting of every widget. Because it is last, the index changes
        // just above do not reach such slots.
        QMetaObject::connectSlotsByName(page);
    }

    // Can be called again for a new language, but it also resets display fields: the device labels
    // go back to "No", the device name and label_syncUnitCycle become empty, and the two cycle
    // labels of "Unit 1" return to "0 us". The page has to write its data again afterwards.
    void retranslateUi(QWidget *page)
    {
        page->setWindowTitle(QCoreApplication::translate("slaveparam", "slaveparam"));
        groupBox->setTitle(QCoreApplication::translate("slaveparam", "Edit From Device"));
        groupBox_2->setTitle(QCoreApplication::translate("slaveparam", "Address"));
        label->setText(QCoreApplication::translate("slaveparam", "Site Address"));
        groupBox_3->setTitle(QCoreApplication::translate("slaveparam", "Information"));
        label_DeviceProduct->setText(QCoreApplication::translate("slaveparam", "No"));
        label_2->setText(QCoreApplication::translate("slaveparam", "Name"));
        label_6->setText(QCoreApplication::translate("slaveparam", "Revision Number"));
        label_5->setText(QCoreApplication::translate("slaveparam", "Product Code"));
        label_4->setText(QCoreApplication::translate("slaveparam", "Supplier"));
        lineEdit_DeviceName->setText(QString());
        label_3->setText(QCoreApplication::translate("slaveparam", "Description"));
        label_DeviceDscri->setText(QCoreApplication::translate("slaveparam", "No"));
        label_DeviceVendor->setText(QCoreApplication::translate("slaveparam", "No"));
        label_7->setText(QCoreApplication::translate("slaveparam", "ESI File"));
        label_DeviceRevision->setText(QCoreApplication::translate("slaveparam", "No"));
        label_DevicePath->setText(QCoreApplication::translate("slaveparam", "No"));
        groupBox_13->setTitle(QCoreApplication::translate("slaveparam", "User Mode"));
        groupBox_PdoMode->setTitle(QCoreApplication::translate("slaveparam", "PDO Mapping"));
        radio_torMode->setText(QCoreApplication::translate("slaveparam", "Torque Mode"));
        radio_velMode->setText(QCoreApplication::translate("slaveparam", "Speed Mode"));
        radio_posMode->setText(QCoreApplication::translate("slaveparam", "Location Mode"));
        groupBox_14->setTitle(QString());
        radioButton_normalMode->setText(QCoreApplication::translate("slaveparam", "Easy Mode"));
        radioButton_expertMode->setText(QCoreApplication::translate("slaveparam", "Advanced Mode"));
        tabWidget_slaveEdit->setTabText(tabWidget_slaveEdit->indexOf(tab_generic),
                                        QCoreApplication::translate("slaveparam", "Basic"));

        groupBox_12->setTitle(QCoreApplication::translate("slaveparam", "RxPdo"));
        pdoTreeHeader(treeWidget_Rxpdo);
        groupBox_7->setTitle(QCoreApplication::translate("slaveparam", "TxPdo"));
        pdoTreeHeader(treeWidget_Txpdo);
        pushButton_PdoEdit->setText(QCoreApplication::translate("slaveparam", "Edit"));
        label_17->setText(QCoreApplication::translate("slaveparam", "Load Pdo Information"));
        tabWidget_slaveEdit->setTabText(tabWidget_slaveEdit->indexOf(tab_pdomapp),
                                        QCoreApplication::translate("slaveparam", "PDO Mapping"));

        groupBox_6->setTitle(QCoreApplication::translate("slaveparam", "Distributed Clock"));
        groupBox_SyncUnit->setTitle(
            QCoreApplication::translate("slaveparam", "Synchronization Unit"));
        groupBox_8->setTitle(QCoreApplication::translate("slaveparam", "Unit 0"));
        groupBox_9->setTitle(QCoreApplication::translate("slaveparam", "Cycle Time"));
        label_syncUnitCycle->setText(QString());
        radioButton_userDefine->setText(QCoreApplication::translate("slaveparam", "Custom"));
        radioButton_cycleSelect->setText(
            QCoreApplication::translate("slaveparam", "Sync Unit Cycle"));
        label_18->setText(QCoreApplication::translate("slaveparam", "us"));
        // The table mirrors itself around "x1" at index 13: entries i and 26 - i are inverses,
        // such as "/2" at 12 and "x2" at 14. Code that works by index relies on this order.
        // QT_TRANSLATE_NOOP returns the text unchanged and only marks it for the translation
        // tools, which cannot see literals passed on through a variable.
        static const char *const cycles[27] = {
            QT_TRANSLATE_NOOP("slaveparam", "/100"), QT_TRANSLATE_NOOP("slaveparam", "/50"),
            QT_TRANSLATE_NOOP("slaveparam", "/40"),  QT_TRANSLATE_NOOP("slaveparam", "/30"),
            QT_TRANSLATE_NOOP("slaveparam", "/25"),  QT_TRANSLATE_NOOP("slaveparam", "/20"),
            QT_TRANSLATE_NOOP("slaveparam", "/16"),  QT_TRANSLATE_NOOP("slaveparam", "/10"),
            QT_TRANSLATE_NOOP("slaveparam", "/8"),   QT_TRANSLATE_NOOP("slaveparam", "/5"),
            QT_TRANSLATE_NOOP("slaveparam", "/4"),   QT_TRANSLATE_NOOP("slaveparam", "/3"),
            QT_TRANSLATE_NOOP("slaveparam", "/2"),   QT_TRANSLATE_NOOP("slaveparam", "x1"),
            QT_TRANSLATE_NOOP("slaveparam", "x2"),   QT_TRANSLATE_NOOP("slaveparam", "x3"),
            QT_TRANSLATE_NOOP("slaveparam", "x4"),   QT_TRANSLATE_NOOP("slaveparam", "x5"),
            QT_TRANSLATE_NOOP("slaveparam", "x8"),   QT_TRANSLATE_NOOP("slaveparam", "x10"),
            QT_TRANSLATE_NOOP("slaveparam", "x16"),  QT_TRANSLATE_NOOP("slaveparam", "x20"),
            QT_TRANSLATE_NOOP("slaveparam", "x25"),  QT_TRANSLATE_NOOP("slaveparam", "x30"),
            QT_TRANSLATE_NOOP("slaveparam", "x40"),  QT_TRANSLATE_NOOP("slaveparam", "x50"),
            QT_TRANSLATE_NOOP("slaveparam", "x100")};
        // Changes the texts in place, so the selected index survives a change of language.
        for (int i = 0; i < 27; ++i)
            comboBox_syncCycleSelect->setItemText(i, xl(cycles[i]));
        label_8->setText(QCoreApplication::translate("slaveparam", "Shift Time"));
        groupBox_10->setTitle(QCoreApplication::translate("slaveparam", "Unit 1"));
        groupBox_11->setTitle(QCoreApplication::translate("slaveparam", "Cycle Time"));
        radioButton_5->setText(QCoreApplication::translate("slaveparam", "Custom"));
        label_11->setText(QCoreApplication::translate("slaveparam", "0 us"));
        radioButton_3->setText(QCoreApplication::translate("slaveparam", "Sync Unit Cycle"));
        radioButton_4->setText(QCoreApplication::translate("slaveparam", "Sync 0 Cycle"));
        label_10->setText(QCoreApplication::translate("slaveparam", "0 us"));
        label_9->setText(QCoreApplication::translate("slaveparam", "Shift Time"));
        checkBox_ResetLock->setText(QString());
        label_16->setText(QCoreApplication::translate("slaveparam", "Reset Lock"));
        label_15->setText(QCoreApplication::translate("slaveparam", "Synchronization Cycle"));
        label_14->setText(QCoreApplication::translate("slaveparam", "Mode"));
        tabWidget_slaveEdit->setTabText(tabWidget_slaveEdit->indexOf(tab_dcclock),
                                        QCoreApplication::translate("slaveparam", "DC Clock"));

        groupBox_4->setTitle(QCoreApplication::translate("slaveparam", "Object Dictionary"));
        static const char *const coeHeader[6] = {QT_TRANSLATE_NOOP("slaveparam", "Index"),
                                                 QT_TRANSLATE_NOOP("slaveparam", "Name"),
                                                 QT_TRANSLATE_NOOP("slaveparam", "Value"),
                                                 QT_TRANSLATE_NOOP("slaveparam", "Type"),
                                                 QT_TRANSLATE_NOOP("slaveparam", "Read And Write"),
                                                 QT_TRANSLATE_NOOP("slaveparam", "PDO Mapping")};
        // The tree already has six columns, so counting down or up gives the same header.
        for (int c = 5; c >= 0; --c)
            treeWidget_CoeObject->headerItem()->setText(c, xl(coeHeader[c]));
        groupBox_5->setTitle(QCoreApplication::translate("slaveparam", "Edit Value"));
        label_13->setText(QCoreApplication::translate("slaveparam", "Value:"));
        pushButton_2->setText(QCoreApplication::translate("slaveparam", "Reset"));
        pushButton->setText(QCoreApplication::translate("slaveparam", "Write"));
        tabWidget_slaveEdit->setTabText(
            tabWidget_slaveEdit->indexOf(tab),
            QCoreApplication::translate("slaveparam", "CoE Object Dictionary"));

        // Both calls need the header items made by pdoTable, so they cannot run before setupUi has
        // built the tables.
        pdoTableHeader(tableWidget_txpdo);
        pdoTableHeader(tableWidget_rxpdo);
        tabWidget_slaveEdit->setTabText(tabWidget_slaveEdit->indexOf(tab_pdodata),
                                        QCoreApplication::translate("slaveparam", "PDO Data"));
    }

private:
    // Looks up a text held in a variable. The context must be the same "slaveparam" as in the
    // QT_TRANSLATE_NOOP marks, or the lookup misses and the English text is returned.
    static QString xl(const char *text) { return QCoreApplication::translate("slaveparam", text); }
    // With a widget, the grid is installed on it and owned by it; that widget must not have a
    // layout already. With null, the result is a loose grid that the caller has to pass to
    // addLayout, which gives it an owner.
    static QGridLayout *grid(QWidget *on, const char *name)
    {
        auto *g = on ? new QGridLayout(on) : new QGridLayout();
        g->setObjectName(QString::fromLatin1(name));
        return g;
    }
    // Always returns a loose layout, so the caller has to add it to another layout. The one on
    // groupBox_14 is created directly because it is installed on a widget.
    static QHBoxLayout *hbox(const char *name)
    {
        auto *h = new QHBoxLayout();
        h->setObjectName(QString::fromLatin1(name));
        return h;
    }
    // The parent also decides which radio buttons exclude each other and what is disabled along
    // with it, so it matters beyond the drawing. The title stays empty until retranslateUi.
    static QGroupBox *box(QWidget *parent, const char *name)
    {
        auto *b = new QGroupBox(parent);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    }
    // Has no parent until addTab gives it to the tab widget. Each page made here must reach that
    // call, or nothing would own or show it.
    static QWidget *tabPage(const char *name)
    {
        auto *w = new QWidget();
        w->setObjectName(QString::fromLatin1(name));
        return w;
    }
    // Creates and places the label in one step. The parent should be the widget that the grid is
    // or will be installed on, because Qt moves a widget to its layout's widget if they differ.
    static QLabel *labelAt(QWidget *parent, const char *name, QGridLayout *g, int r, int c)
    {
        auto *l = new QLabel(parent);
        l->setObjectName(QString::fromLatin1(name));
        g->addWidget(l, r, c, 1, 1);
        return l;
    }
    // Unlike labelAt it does not place the field, so the caller must add it to a grid or a row.
    static QLineEdit *lineEditAt(QWidget *parent, const char *name)
    {
        auto *e = new QLineEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    }
    // Buttons with the same parent are exclusive by default, so pass true for at most one of them.
    // Passing false for all leaves the group without a choice until the user clicks.
    static QRadioButton *radio(QWidget *parent, const char *name, bool checked)
    {
        auto *r = new QRadioButton(parent);
        r->setObjectName(QString::fromLatin1(name));
        r->setChecked(checked);
        return r;
    }
    // The 40 is a preferred width that can shrink to nothing or grow, while the 20 keeps the row
    // at least that high. The grid owns the spacer, so the returned pointer must not be deleted
    // while it is in there.
    static QSpacerItem *hSpacer(QGridLayout *g, int r, int c)
    {
        auto *s = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        g->addItem(s, r, c, 1, 1);
        return s;
    }
    // Version for rows: the spacer goes to the end, so the order of calls sets its position. The
    // row owns it.
    static QSpacerItem *hSpacer(QHBoxLayout *h)
    {
        auto *s = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        h->addItem(s);
        return s;
    }
    // Turns the policies round: the height is flexible and the 20 is the least width of the
    // column.
    static QSpacerItem *vSpacer(QGridLayout *g, int r, int c, int height)
    {
        auto *s = new QSpacerItem(20, height, QSizePolicy::Minimum, QSizePolicy::Expanding);
        g->addItem(s, r, c, 1, 1);
        return s;
    }
    // The four columns must match the header array in pdoTreeHeader, which fills in the titles
    // later.
    static QTreeWidget *pdoTree(QWidget *parent, const char *name)
    {
        auto *t = new QTreeWidget(parent);
        t->setObjectName(QString::fromLatin1(name));
        t->setColumnCount(4);
        return t;
    }
    // Serves both trees, so a changed title shows up on both sides. The header item belongs to the
    // tree and exists without being created here.
    static void pdoTreeHeader(QTreeWidget *t)
    {
        static const char *const header[4] = {
            QT_TRANSLATE_NOOP("slaveparam", "Name"), QT_TRANSLATE_NOOP("slaveparam", "Index"),
            QT_TRANSLATE_NOOP("slaveparam", "Word Length"),
            QT_TRANSLATE_NOOP("slaveparam", "Associated Address")};
        for (int c = 3; c >= 0; --c)
            t->headerItem()->setText(c, xl(header[c]));
    }
    // Makes an empty table with six columns and no rows. Both PDO tables come from here, which
    // keeps their columns aligned while only one of them shows a header.
    static QTableWidget *pdoTable(QWidget *parent, const char *name)
    {
        auto *t = new QTableWidget(parent);
        t->setObjectName(QString::fromLatin1(name));
        t->setColumnCount(6);
        // A QTableWidget has no header items of its own, and horizontalHeaderItem returns null for
        // a missing one. pdoTableHeader uses the result directly, so each column needs its item
        // here.
        for (int c = 0; c < 6; ++c)
            t->setHorizontalHeaderItem(c, new QTableWidgetItem());
        // Keeps the user from editing cells; code can still set their contents.
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->horizontalHeader()->setMinimumSectionSize(30);
        t->horizontalHeader()->setDefaultSectionSize(90);
        // The last column, "Value", takes the width left over by the first five, which start at 90
        // pixels each.
        t->horizontalHeader()->setStretchLastSection(true);
        t->verticalHeader()->setMinimumSectionSize(30);
        t->verticalHeader()->setDefaultSectionSize(30);
        return t;
    }
    // Requires a table whose six header items still exist. QTableWidget::clear() removes them too,
    // whereas clearContents() empties only the cells, so use the latter if retranslateUi may run
    // again.
    static void pdoTableHeader(QTableWidget *t)
    {
        static const char *const header[6] = {
            QT_TRANSLATE_NOOP("slaveparam", "Index"), QT_TRANSLATE_NOOP("slaveparam", "Name"),
            QT_TRANSLATE_NOOP("slaveparam", "Type"),  QT_TRANSLATE_NOOP("slaveparam", "Length"),
            QT_TRANSLATE_NOOP("slaveparam", "Scale"), QT_TRANSLATE_NOOP("slaveparam", "Value")};
        for (int c = 0; c < 6; ++c)
            t->horizontalHeaderItem(c)->setText(xl(header[c]));
    }
};

namespace Ui {
// Lets the page refer to the form as Ui::slaveparam. The private helpers of the base class stay
// out of reach for it.
class slaveparam : public Ui_slaveparam
{};
} // namespace Ui
