#pragma once

#include "clickwidgets.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

// The quick-setup wizard's widget tree: five pages on a stack. Every widget is a child
// of the dialog; this object only points at them.
class Ui_NavigationDlg
{
public:
    QStackedWidget *stackedWidget;
    // page 0: counters and encoders
    QWidget *page0;
    QLabel *lb_Title0;
    QPushButton *pb0_Down;
    QWidget *horizontalLayoutWidget;
    QHBoxLayout *horizontalLayout0;
    QLabel *lb_CounterNum;
    QComboBox *cb_CounterNum;
    QWidget *gridLayoutWidget;
    QGridLayout *gridLayout0;
    QLabel *lb_Counter1;
    QComboBox *cb_Input0;
    QComboBox *cb_Type1;
    ClickComboBox *cb_Name0;
    QComboBox *cb_Input2;
    QLabel *lb_Input_2;
    QSpacerItem *horizontalSpacer;
    QComboBox *cb_Input1;
    QLabel *lb_Counter0;
    ClickComboBox *cb_Name1;
    QLabel *lb_Input;
    QComboBox *cb_Type2;
    QLabel *lb_Counter2;
    QComboBox *cb_Type0;
    QLabel *lb_Type;
    ClickComboBox *cb_Name2;
    QLabel *lb_CounterPicture;
    // page 1: interrupt inputs
    QWidget *page1;
    QLabel *lb_Title1;
    QLabel *lb_InterruptPicture;
    QPushButton *pb1_Up;
    QPushButton *pb1_Down;
    QWidget *layoutWidget;
    QVBoxLayout *verticalLayout_2;
    QLabel *lb_InterruptNum_2;
    QHBoxLayout *horizontalLayout;
    QPushButton *pb1_X0;
    QPushButton *pb1_X1;
    QPushButton *pb1_X2;
    QPushButton *pb1_X3;
    QPushButton *pb1_X4;
    QPushButton *pb1_X5;
    QPushButton *pb1_X6;
    QPushButton *pb1_X7;
    QHBoxLayout *horizontalLayout_3;
    QPushButton *pb1_X10;
    QPushButton *pb1_X11;
    QPushButton *pb1_X12;
    QPushButton *pb1_X13;
    QPushButton *pb1_X14;
    QPushButton *pb1_X15;
    QPushButton *pb1_X16;
    QPushButton *pb1_X17;
    // page 2: pulse axes
    QWidget *page2;
    QLabel *lb_Title2;
    QPushButton *pb2_Up;
    QPushButton *pb2_Down;
    QWidget *horizontalLayoutWidget_2;
    QHBoxLayout *horizontalLayout2;
    QLabel *lb_AxisNum;
    QComboBox *cb_AxisNum;
    QLabel *lb_AxisPicture;
    QWidget *gridLayoutWidget_2;
    QGridLayout *gridLayout2;
    ClickComboBox *cb_DIR3;
    ClickComboBox *cb_PLS2;
    ClickComboBox *cb_PLS1;
    QSpacerItem *horizontalSpacer_2;
    QLabel *lb_PLS;
    QLabel *lb_Axis2;
    QLabel *lb_Axis0;
    ClickComboBox *cb_DIR2;
    ClickComboBox *cb_PLS3;
    QLabel *lb_Axis1;
    ClickComboBox *cb_DIR0;
    ClickComboBox *cb_DIR1;
    QLabel *lb_DIR;
    ClickComboBox *cb_PLS0;
    QLabel *lb_Axis3;
    // page 3: BD board
    QWidget *page3;
    QLabel *lb_Title3;
    QPushButton *pb3_Down;
    QPushButton *pb3_Up;
    QLabel *lb_BDPicture;
    QWidget *verticalLayoutWidget;
    QVBoxLayout *verticalLayout;
    QHBoxLayout *horizontalLayout3;
    QLabel *lb_BDModel;
    QComboBox *cb_BDModel;
    QGroupBox *groupBox;
    QLabel *lb_Describe;
    QGridLayout *gridLayout3;
    QLabel *lb_PWM;
    QLabel *lb_PT;
    QLabel *lb_PID1;
    QLabel *lb_PID2;
    QSpacerItem *horizontalSpacer_3;
    QLabel *lb_PT1;
    QLabel *lb_PT2;
    QLabel *lb_PWM1;
    QLabel *lb_PWM2;
    // page 4: right-hand expansion modules
    QWidget *page4;
    QLabel *lb_Title4;
    QPushButton *pb4_Up;
    QPushButton *pb4_Ok;
    QWidget *horizontalLayoutWidget_4;
    QHBoxLayout *horizontalLayout_2;
    QLabel *lb_ExpansionPicture;
    DoubleClickButton *toolButton1;
    DoubleClickButton *toolButton2;
    DoubleClickButton *toolButton3;
    DoubleClickButton *toolButton4;
    DoubleClickButton *toolButton5;
    DoubleClickButton *toolButton6;
    DoubleClickButton *toolButton7;
    DoubleClickButton *toolButton8;
    QWidget *gridLayoutWidget_4;
    QGridLayout *gridLayout4;
    QLabel *lb_SlotPos1;
    QLabel *lb_SlotPos4;
    QLabel *lb_ModuleDESC1;
    QLabel *lb_PowerWaste;
    QLabel *lb_SlotPos8;
    QLabel *lb_SlotPos2;
    QLabel *lb_ModuleName;
    QLabel *lb_SlotPos5;
    QLabel *lb_SlotPos7;
    QLabel *lb_SlotPos;
    DoubleClickComboBox *cb_ModuleName1;
    QLabel *lb_SlotPos6;
    QLabel *lb_ModuleDESC;
    QLabel *lb_SlotPos3;
    QLabel *lb_ModuleDESC2;
    QLabel *lb_ModuleDESC3;
    QLabel *lb_ModuleDESC4;
    QLabel *lb_ModuleDESC5;
    QLabel *lb_ModuleDESC6;
    QLabel *lb_ModuleDESC7;
    QLabel *lb_ModuleDESC8;
    QLabel *lb_PowerWaste1;
    QLabel *lb_PowerWaste2;
    QLabel *lb_PowerWaste3;
    QLabel *lb_PowerWaste4;
    QLabel *lb_PowerWaste5;
    QLabel *lb_PowerWaste6;
    QLabel *lb_PowerWaste7;
    QLabel *lb_PowerWaste8;
    DoubleClickComboBox *cb_ModuleName2;
    DoubleClickComboBox *cb_ModuleName3;
    DoubleClickComboBox *cb_ModuleName4;
    DoubleClickComboBox *cb_ModuleName5;
    DoubleClickComboBox *cb_ModuleName6;
    DoubleClickComboBox *cb_ModuleName7;
    DoubleClickComboBox *cb_ModuleName8;

    void setupUi(QDialog *NavigationDlg)
    {
        if (NavigationDlg->objectName().isEmpty())
            NavigationDlg->setObjectName(QStringLiteral("NavigationDlg"));
        NavigationDlg->resize(1110, 650);
        stackedWidget = new QStackedWidget(NavigationDlg);
        stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
        stackedWidget->setGeometry(QRect(0, 0, 1111, 652));

        // -- page 0
        page0 = new QWidget();
        page0->setObjectName(QStringLiteral("page0"));
        lb_Title0 = title(page0, "lb_Title0");
        pb0_Down = forward(page0, "pb0_Down", 121);
        horizontalLayoutWidget = container(page0, "horizontalLayoutWidget", QRect(50, 70, 334, 51));
        horizontalLayout0 = new QHBoxLayout(horizontalLayoutWidget);
        setLayout(horizontalLayout0, "horizontalLayout0", 10, 10, 10, 10, 10);
        lb_CounterNum = label(horizontalLayoutWidget, "lb_CounterNum", true, false);
        horizontalLayout0->addWidget(lb_CounterNum);
        cb_CounterNum = list<QComboBox>(horizontalLayoutWidget, "cb_CounterNum", 0);
        horizontalLayout0->addWidget(cb_CounterNum);
        horizontalLayout0->setStretch(0, 3);
        horizontalLayout0->setStretch(1, 1);
        gridLayoutWidget = container(page0, "gridLayoutWidget", QRect(550, 160, 522, 381));
        gridLayout0 = new QGridLayout(gridLayoutWidget);
        setGrid(gridLayout0, "gridLayout0", 10, 40, 10, 10, 10, 10);
        QWidget *g0 = gridLayoutWidget;
        lb_Counter1 = label(g0, "lb_Counter1", true, true);
        gridLayout0->addWidget(lb_Counter1, 2, 0);
        cb_Input0 = list<QComboBox>(g0, "cb_Input0", 2);
        gridLayout0->addWidget(cb_Input0, 1, 3);
        cb_Type1 = list<QComboBox>(g0, "cb_Type1", 3);
        gridLayout0->addWidget(cb_Type1, 2, 1);
        cb_Name0 = list<ClickComboBox>(g0, "cb_Name0", 2);
        gridLayout0->addWidget(cb_Name0, 1, 2);
        cb_Input2 = list<QComboBox>(g0, "cb_Input2", 2);
        gridLayout0->addWidget(cb_Input2, 3, 3);
        lb_Input_2 = label(g0, "lb_Input_2", true, true);
        gridLayout0->addWidget(lb_Input_2, 0, 3);
        horizontalSpacer = spacer();
        gridLayout0->addItem(horizontalSpacer, 0, 0);
        cb_Input1 = list<QComboBox>(g0, "cb_Input1", 2);
        gridLayout0->addWidget(cb_Input1, 2, 3);
        lb_Counter0 = label(g0, "lb_Counter0", true, true);
        gridLayout0->addWidget(lb_Counter0, 1, 0);
        cb_Name1 = list<ClickComboBox>(g0, "cb_Name1", 2);
        gridLayout0->addWidget(cb_Name1, 2, 2);
        lb_Input = label(g0, "lb_Input", true, true);
        gridLayout0->addWidget(lb_Input, 0, 2);
        cb_Type2 = list<QComboBox>(g0, "cb_Type2", 3);
        gridLayout0->addWidget(cb_Type2, 3, 1);
        lb_Counter2 = label(g0, "lb_Counter2", true, true);
        gridLayout0->addWidget(lb_Counter2, 3, 0);
        cb_Type0 = list<QComboBox>(g0, "cb_Type0", 3);
        gridLayout0->addWidget(cb_Type0, 1, 1);
        lb_Type = label(g0, "lb_Type", true, true);
        gridLayout0->addWidget(lb_Type, 0, 1);
        cb_Name2 = list<ClickComboBox>(g0, "cb_Name2", 2);
        gridLayout0->addWidget(cb_Name2, 3, 2);
        for (int i = 0; i < 4; ++i) {
            gridLayout0->setRowStretch(i, 1);
            gridLayout0->setColumnStretch(i, 1);
            gridLayout0->setRowMinimumHeight(i, 1);
            gridLayout0->setColumnMinimumWidth(i, 1);
        }
        lb_CounterPicture = picture(page0, "lb_CounterPicture", QRect(50, 175, 360, 360));
        stackedWidget->addWidget(page0);

        // -- page 1
        page1 = new QWidget();
        page1->setObjectName(QStringLiteral("page1"));
        lb_Title1 = title(page1, "lb_Title1");
        lb_InterruptPicture = picture(page1, "lb_InterruptPicture", QRect(50, 100, 360, 360));
        pb1_Up = back(page1, "pb1_Up");
        pb1_Down = forward(page1, "pb1_Down", 121);
        layoutWidget = container(page1, "layoutWidget", QRect(420, 110, 674, 331));
        verticalLayout_2 = new QVBoxLayout(layoutWidget);
        setLayout(verticalLayout_2, "verticalLayout_2", 0, 0, 0, 0, 0);
        lb_InterruptNum_2 = label(layoutWidget, "lb_InterruptNum_2", true, true);
        verticalLayout_2->addWidget(lb_InterruptNum_2);
        horizontalLayout = new QHBoxLayout();
        setLayout(horizontalLayout, "horizontalLayout", 10, 0, 30, -1, 30);
        QPushButton **first[] = {&pb1_X0, &pb1_X1, &pb1_X2, &pb1_X3,
                                 &pb1_X4, &pb1_X5, &pb1_X6, &pb1_X7};
        for (int i = 0; i < 8; ++i) {
            *first[i] = input(layoutWidget, QStringLiteral("pb1_X%1").arg(i));
            horizontalLayout->addWidget(*first[i]);
        }
        verticalLayout_2->addLayout(horizontalLayout);
        horizontalLayout_3 = new QHBoxLayout();
        setLayout(horizontalLayout_3, "horizontalLayout_3", 10, -1, 30, -1, 30);
        QPushButton **second[] = {&pb1_X10, &pb1_X11, &pb1_X12, &pb1_X13,
                                  &pb1_X14, &pb1_X15, &pb1_X16, &pb1_X17};
        for (int i = 0; i < 8; ++i) {
            *second[i] = input(layoutWidget, QStringLiteral("pb1_X1%1").arg(i));
            horizontalLayout_3->addWidget(*second[i]);
        }
        verticalLayout_2->addLayout(horizontalLayout_3);
        stackedWidget->addWidget(page1);

        // -- page 2
        page2 = new QWidget();
        page2->setObjectName(QStringLiteral("page2"));
        lb_Title2 = title(page2, "lb_Title2");
        pb2_Up = back(page2, "pb2_Up");
        pb2_Down = forward(page2, "pb2_Down", 121);
        horizontalLayoutWidget_2 =
            container(page2, "horizontalLayoutWidget_2", QRect(50, 70, 281, 51));
        horizontalLayout2 = new QHBoxLayout(horizontalLayoutWidget_2);
        setLayout(horizontalLayout2, "horizontalLayout2", 10, 10, 10, 10, 10);
        lb_AxisNum = label(horizontalLayoutWidget_2, "lb_AxisNum", true, false);
        horizontalLayout2->addWidget(lb_AxisNum);
        cb_AxisNum = list<QComboBox>(horizontalLayoutWidget_2, "cb_AxisNum", 0);
        horizontalLayout2->addWidget(cb_AxisNum);
        horizontalLayout2->setStretch(0, 3);
        horizontalLayout2->setStretch(1, 1);
        lb_AxisPicture = picture(page2, "lb_AxisPicture", QRect(50, 175, 360, 360));
        gridLayoutWidget_2 = container(page2, "gridLayoutWidget_2", QRect(520, 80, 521, 461));
        gridLayout2 = new QGridLayout(gridLayoutWidget_2);
        setGrid(gridLayout2, "gridLayout2", 10, 40, 0, 10, 0, 10);
        QWidget *g2 = gridLayoutWidget_2;
        cb_DIR3 = list<ClickComboBox>(g2, "cb_DIR3", 17);
        gridLayout2->addWidget(cb_DIR3, 4, 2);
        cb_PLS2 = list<ClickComboBox>(g2, "cb_PLS2", 17);
        gridLayout2->addWidget(cb_PLS2, 3, 1);
        cb_PLS1 = list<ClickComboBox>(g2, "cb_PLS1", 17);
        gridLayout2->addWidget(cb_PLS1, 2, 1);
        horizontalSpacer_2 = spacer();
        gridLayout2->addItem(horizontalSpacer_2, 0, 0);
        lb_PLS = label(g2, "lb_PLS", true, true);
        gridLayout2->addWidget(lb_PLS, 0, 1);
        lb_Axis2 = label(g2, "lb_Axis2", true, true);
        gridLayout2->addWidget(lb_Axis2, 3, 0);
        lb_Axis0 = label(g2, "lb_Axis0", true, true);
        gridLayout2->addWidget(lb_Axis0, 1, 0);
        cb_DIR2 = list<ClickComboBox>(g2, "cb_DIR2", 17);
        gridLayout2->addWidget(cb_DIR2, 3, 2);
        cb_PLS3 = list<ClickComboBox>(g2, "cb_PLS3", 17);
        gridLayout2->addWidget(cb_PLS3, 4, 1);
        lb_Axis1 = label(g2, "lb_Axis1", true, true);
        gridLayout2->addWidget(lb_Axis1, 2, 0);
        cb_DIR0 = list<ClickComboBox>(g2, "cb_DIR0", 17);
        gridLayout2->addWidget(cb_DIR0, 1, 2);
        cb_DIR1 = list<ClickComboBox>(g2, "cb_DIR1", 17);
        gridLayout2->addWidget(cb_DIR1, 2, 2);
        lb_DIR = label(g2, "lb_DIR", true, true);
        gridLayout2->addWidget(lb_DIR, 0, 2);
        cb_PLS0 = list<ClickComboBox>(g2, "cb_PLS0", 17);
        gridLayout2->addWidget(cb_PLS0, 1, 1);
        lb_Axis3 = label(g2, "lb_Axis3", true, true);
        gridLayout2->addWidget(lb_Axis3, 4, 0);
        for (int c = 0; c < 3; ++c)
            gridLayout2->setColumnStretch(c, 1);
        stackedWidget->addWidget(page2);

        // -- page 3
        page3 = new QWidget();
        page3->setObjectName(QStringLiteral("page3"));
        lb_Title3 = title(page3, "lb_Title3");
        pb3_Down = forward(page3, "pb3_Down", 121);
        pb3_Up = back(page3, "pb3_Up");
        lb_BDPicture = picture(page3, "lb_BDPicture", QRect(50, 80, 360, 360));
        verticalLayoutWidget = container(page3, "verticalLayoutWidget", QRect(590, 70, 471, 461));
        verticalLayout = new QVBoxLayout(verticalLayoutWidget);
        setLayout(verticalLayout, "verticalLayout", 10, 10, 0, 10, 0);
        horizontalLayout3 = new QHBoxLayout();
        setLayout(horizontalLayout3, "horizontalLayout3", 10, 10, 10, 10, 10);
        lb_BDModel = label(verticalLayoutWidget, "lb_BDModel", true, false);
        horizontalLayout3->addWidget(lb_BDModel);
        cb_BDModel = list<QComboBox>(verticalLayoutWidget, "cb_BDModel", 6);
        horizontalLayout3->addWidget(cb_BDModel);
        horizontalLayout3->setStretch(0, 1);
        horizontalLayout3->setStretch(1, 1);
        verticalLayout->addLayout(horizontalLayout3);
        groupBox = new QGroupBox(verticalLayoutWidget);
        groupBox->setObjectName(QStringLiteral("groupBox"));
        groupBox->setFont(bodyFont());
        lb_Describe = label(groupBox, "lb_Describe", false, true);
        lb_Describe->setGeometry(QRect(15, 40, 421, 51));
        lb_Describe->setWordWrap(true);
        verticalLayout->addWidget(groupBox);
        gridLayout3 = new QGridLayout();
        setGrid(gridLayout3, "gridLayout3", 10, 40, 10, 10, 10, 10);
        QWidget *v3 = verticalLayoutWidget;
        lb_PWM = label(v3, "lb_PWM", true, true);
        gridLayout3->addWidget(lb_PWM, 0, 2);
        lb_PT = label(v3, "lb_PT", true, true);
        gridLayout3->addWidget(lb_PT, 0, 1);
        lb_PID1 = label(v3, "lb_PID1", true, true);
        gridLayout3->addWidget(lb_PID1, 1, 0);
        lb_PID2 = label(v3, "lb_PID2", true, true);
        gridLayout3->addWidget(lb_PID2, 2, 0);
        horizontalSpacer_3 = spacer();
        gridLayout3->addItem(horizontalSpacer_3, 0, 0);
        lb_PT1 = label(v3, "lb_PT1", false, true);
        gridLayout3->addWidget(lb_PT1, 1, 1);
        lb_PT2 = label(v3, "lb_PT2", false, true);
        gridLayout3->addWidget(lb_PT2, 2, 1);
        lb_PWM1 = label(v3, "lb_PWM1", false, true);
        gridLayout3->addWidget(lb_PWM1, 1, 2);
        lb_PWM2 = label(v3, "lb_PWM2", false, true);
        gridLayout3->addWidget(lb_PWM2, 2, 2);
        for (int i = 0; i < 3; ++i) {
            gridLayout3->setRowStretch(i, 1);
            gridLayout3->setColumnStretch(i, 1);
        }
        verticalLayout->addLayout(gridLayout3);
        verticalLayout->setStretch(0, 1);
        verticalLayout->setStretch(1, 2);
        verticalLayout->setStretch(2, 5);
        stackedWidget->addWidget(page3);

        // -- page 4
        page4 = new QWidget();
        page4->setObjectName(QStringLiteral("page4"));
        lb_Title4 = title(page4, "lb_Title4");
        pb4_Up = back(page4, "pb4_Up");
        pb4_Ok = forward(page4, "pb4_Ok", 138);
        horizontalLayoutWidget_4 =
            container(page4, "horizontalLayoutWidget_4", QRect(50, 70, 751, 80));
        horizontalLayout_2 = new QHBoxLayout(horizontalLayoutWidget_4);
        setLayout(horizontalLayout_2, "horizontalLayout_2", 0, 0, 0, 0, 0);
        horizontalLayout_2->setSizeConstraint(QLayout::SetDefaultConstraint);
        lb_ExpansionPicture = new QLabel(horizontalLayoutWidget_4);
        lb_ExpansionPicture->setObjectName(QStringLiteral("lb_ExpansionPicture"));
        grow(lb_ExpansionPicture);
        lb_ExpansionPicture->setFont(bodyFont());
        lb_ExpansionPicture->setStyleSheet(QStringLiteral("background-color: rgb(255, 170, 0);"));
        lb_ExpansionPicture->setAlignment(Qt::AlignCenter);
        horizontalLayout_2->addWidget(lb_ExpansionPicture);
        DoubleClickButton **tools[] = {&toolButton1, &toolButton2, &toolButton3, &toolButton4,
                                       &toolButton5, &toolButton6, &toolButton7, &toolButton8};
        for (int i = 0; i < 8; ++i) {
            auto *b = new DoubleClickButton(horizontalLayoutWidget_4);
            b->setObjectName(QStringLiteral("toolButton%1").arg(i + 1));
            grow(b);
            b->setFont(bodyFont());
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            horizontalLayout_2->addWidget(b);
            *tools[i] = b;
        }
        horizontalLayout_2->setStretch(0, 3);
        for (int i = 1; i <= 8; ++i)
            horizontalLayout_2->setStretch(i, 2);
        gridLayoutWidget_4 = container(page4, "gridLayoutWidget_4", QRect(50, 170, 751, 461));
        gridLayout4 = new QGridLayout(gridLayoutWidget_4);
        setGrid(gridLayout4, "gridLayout4", 10, 10, 10, 10, 10, 10);
        QWidget *g4 = gridLayoutWidget_4;
        QLabel **slotLabels[] = {&lb_SlotPos1, &lb_SlotPos2, &lb_SlotPos3, &lb_SlotPos4,
                                 &lb_SlotPos5, &lb_SlotPos6, &lb_SlotPos7, &lb_SlotPos8};
        QLabel **descs[] = {&lb_ModuleDESC1, &lb_ModuleDESC2, &lb_ModuleDESC3, &lb_ModuleDESC4,
                            &lb_ModuleDESC5, &lb_ModuleDESC6, &lb_ModuleDESC7, &lb_ModuleDESC8};
        QLabel **powers[] = {&lb_PowerWaste1, &lb_PowerWaste2, &lb_PowerWaste3, &lb_PowerWaste4,
                             &lb_PowerWaste5, &lb_PowerWaste6, &lb_PowerWaste7, &lb_PowerWaste8};
        DoubleClickComboBox **boxes[] = {&cb_ModuleName1, &cb_ModuleName2, &cb_ModuleName3,
                                         &cb_ModuleName4, &cb_ModuleName5, &cb_ModuleName6,
                                         &cb_ModuleName7, &cb_ModuleName8};
        const auto slotLabel = [&](int n) {
            *slotLabels[n - 1] = label(g4, QStringLiteral("lb_SlotPos%1").arg(n), true, true);
            gridLayout4->addWidget(*slotLabels[n - 1], n, 0);
        };
        const auto desc = [&](int n) {
            QLabel *l = label(g4, QStringLiteral("lb_ModuleDESC%1").arg(n), false, true);
            l->setWordWrap(true);
            gridLayout4->addWidget(l, n, 2);
            *descs[n - 1] = l;
        };
        const auto box = [&](int n) {
            *boxes[n - 1] =
                list<DoubleClickComboBox>(g4, QStringLiteral("cb_ModuleName%1").arg(n), 6);
            gridLayout4->addWidget(*boxes[n - 1], n, 1);
        };
        slotLabel(1);
        slotLabel(4);
        desc(1);
        lb_PowerWaste = label(g4, "lb_PowerWaste", true, true);
        gridLayout4->addWidget(lb_PowerWaste, 0, 3);
        slotLabel(8);
        slotLabel(2);
        lb_ModuleName = label(g4, "lb_ModuleName", true, true);
        gridLayout4->addWidget(lb_ModuleName, 0, 1);
        slotLabel(5);
        slotLabel(7);
        lb_SlotPos = label(g4, "lb_SlotPos", true, true);
        gridLayout4->addWidget(lb_SlotPos, 0, 0);
        box(1);
        slotLabel(6);
        lb_ModuleDESC = label(g4, "lb_ModuleDESC", true, true);
        gridLayout4->addWidget(lb_ModuleDESC, 0, 2);
        slotLabel(3);
        for (int n = 2; n <= 8; ++n)
            desc(n);
        for (int n = 1; n <= 8; ++n) {
            *powers[n - 1] = label(g4, QStringLiteral("lb_PowerWaste%1").arg(n), false, true);
            gridLayout4->addWidget(*powers[n - 1], n, 3);
        }
        for (int n = 2; n <= 8; ++n)
            box(n);
        for (int r = 0; r <= 8; ++r)
            gridLayout4->setRowStretch(r, 1);
        const int columnStretch[] = {1, 2, 4, 1};
        for (int c = 0; c < 4; ++c)
            gridLayout4->setColumnStretch(c, columnStretch[c]);
        stackedWidget->addWidget(page4);

        retranslateUi(NavigationDlg);
        QMetaObject::connectSlotsByName(NavigationDlg);
    }

    void retranslateUi(QDialog *NavigationDlg)
    {
        const auto t = [](const char *text) {
            return QCoreApplication::translate("NavigationDlg", text, nullptr);
        };
        const auto items = [&t](QComboBox *box, std::initializer_list<const char *> texts) {
            int i = 0;
            for (const char *text : texts)
                box->setItemText(i++, t(text));
        };
        NavigationDlg->setWindowTitle(t("Dialog"));
        // page 0
        lb_Title0->setText(t("Encoder Config"));
        pb0_Down->setText(t("Next"));
        lb_CounterNum->setText(t("Counter/Encoder Num"));
        lb_Counter1->setText(t("Counter1"));
        items(cb_Input0, {"NULL", "X0"});
        items(cb_Type1, {"NULL", "Single Phase", "A/B Phase"});
        items(cb_Name0, {"NULL", "C235"});
        items(cb_Input2, {"NULL", "X4"});
        lb_Input_2->setText(t("Input Point"));
        items(cb_Input1, {"NULL", "X2"});
        lb_Counter0->setText(t("Counter0"));
        items(cb_Name1, {"NULL", "C237"});
        lb_Input->setText(t("Count Name"));
        items(cb_Type2, {"NULL", "Single Phase", "A/B Phase"});
        lb_Counter2->setText(t("Counter2"));
        items(cb_Type0, {"NULL", "Single Phase", "A/B Phase"});
        lb_Type->setText(t("Count Type"));
        items(cb_Name2, {"NULL", "C239"});
        lb_CounterPicture->setText(QString());
        // page 1
        lb_Title1->setText(t("Interrupt Config"));
        lb_InterruptPicture->setText(QString());
        pb1_Up->setText(t("Back"));
        pb1_Down->setText(t("Next"));
        lb_InterruptNum_2->setText(t("Interrupt Input Selection"));
        static const char *const inputs[] = {"X0",  "X1",  "X2",  "X3",  "X4",  "X5",
                                             "X6",  "X7",  "X10", "X11", "X12", "X13",
                                             "X14", "X15", "X16", "X17"};
        QPushButton *const buttons[] = {pb1_X0,  pb1_X1,  pb1_X2,  pb1_X3,  pb1_X4,  pb1_X5,
                                        pb1_X6,  pb1_X7,  pb1_X10, pb1_X11, pb1_X12, pb1_X13,
                                        pb1_X14, pb1_X15, pb1_X16, pb1_X17};
        for (int i = 0; i < 16; ++i)
            buttons[i]->setText(t(inputs[i]));
        // page 2
        lb_Title2->setText(t("Axis Config"));
        pb2_Up->setText(t("Back"));
        pb2_Down->setText(t("Next"));
        lb_AxisNum->setText(t("Axis Num"));
        lb_AxisPicture->setText(QString());
        const std::initializer_list<const char *> outputs = {
            "NULL", "Y0",  "Y1",  "Y2",  "Y3",  "Y4",  "Y5",  "Y6", "Y7",
            "Y10",  "Y11", "Y12", "Y13", "Y14", "Y15", "Y16", "Y17"};
        items(cb_DIR3, outputs);
        items(cb_PLS2, outputs);
        items(cb_PLS1, outputs);
        lb_PLS->setText(t("PLS"));
        lb_Axis2->setText(t("Axis2"));
        lb_Axis0->setText(t("Axis0"));
        items(cb_DIR2, outputs);
        items(cb_PLS3, outputs);
        lb_Axis1->setText(t("Axis1"));
        items(cb_DIR0, outputs);
        items(cb_DIR1, outputs);
        lb_DIR->setText(t("DIR"));
        items(cb_PLS0, outputs);
        lb_Axis3->setText(t("Axis3"));
        // page 3
        lb_Title3->setText(t("BD Config"));
        pb3_Down->setText(t("Next"));
        pb3_Up->setText(t("Back"));
        lb_BDPicture->setText(QString());
        lb_BDModel->setText(t("BD Model"));
        items(cb_BDModel, {"NULL", "QV05-6DI", "QV05-6DO", "QV05-3DI3DO", "QV05-2AD", "QV05-2DA"});
        groupBox->setTitle(t("Characterization"));
        lb_Describe->setText(t("NULL"));
        lb_PWM->setText(t("PWM"));
        lb_PT->setText(t("PT"));
        lb_PID1->setText(t("PID1"));
        lb_PID2->setText(t("PID2"));
        lb_PT1->setText(t("PT1"));
        lb_PT2->setText(t("PT2"));
        lb_PWM1->setText(t("PWM1"));
        lb_PWM2->setText(t("PWM2"));
        // page 4
        lb_Title4->setText(t("Right Expansion Selection"));
        pb4_Up->setText(t("Back"));
        pb4_Ok->setText(t("Communication Test"));
        // Wider than its 138 px where the text needs it.
        pb4_Ok->resize(qMax(pb4_Ok->width(), pb4_Ok->sizeHint().width()), pb4_Ok->height());
        lb_ExpansionPicture->setText(QString());
        static const char *const digits[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
        DoubleClickButton *const tools[] = {toolButton1, toolButton2, toolButton3, toolButton4,
                                            toolButton5, toolButton6, toolButton7, toolButton8};
        QLabel *const slotLabels[] = {lb_SlotPos1, lb_SlotPos2, lb_SlotPos3, lb_SlotPos4,
                                      lb_SlotPos5, lb_SlotPos6, lb_SlotPos7, lb_SlotPos8};
        QLabel *const descs[] = {lb_ModuleDESC1, lb_ModuleDESC2, lb_ModuleDESC3, lb_ModuleDESC4,
                                 lb_ModuleDESC5, lb_ModuleDESC6, lb_ModuleDESC7, lb_ModuleDESC8};
        QLabel *const powers[] = {lb_PowerWaste1, lb_PowerWaste2, lb_PowerWaste3, lb_PowerWaste4,
                                  lb_PowerWaste5, lb_PowerWaste6, lb_PowerWaste7, lb_PowerWaste8};
        QComboBox *const boxes[] = {cb_ModuleName1, cb_ModuleName2, cb_ModuleName3, cb_ModuleName4,
                                    cb_ModuleName5, cb_ModuleName6, cb_ModuleName7, cb_ModuleName8};
        lb_PowerWaste->setText(t("Power Waste(w)"));
        lb_ModuleName->setText(t("Name"));
        lb_SlotPos->setText(t("Slot"));
        lb_ModuleDESC->setText(t("Description"));
        for (int i = 0; i < 8; ++i) {
            tools[i]->setText(t(digits[i]));
            slotLabels[i]->setText(t(digits[i]));
            descs[i]->setText(t("NULL"));
            powers[i]->setText(t("NULL"));
            items(boxes[i],
                  {"NULL", "QV90-16DI", "QV90-16DO", "QV90-8DI8DO", "QV90-8DI8RO", "QV90-4AD4DA"});
        }
    }

private:
    static QFont sizedFont(int points)
    {
        QFont f;
        f.setPointSize(points);
        return f;
    }
    static QFont bodyFont() { return sizedFont(14); }
    static void grow(QWidget *w)
    {
        QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Preferred);
        p.setHorizontalStretch(0);
        p.setVerticalStretch(0);
        p.setHeightForWidth(w->sizePolicy().hasHeightForWidth());
        w->setSizePolicy(p);
    }
    static QSpacerItem *spacer()
    {
        return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    }
    static QWidget *container(QWidget *page, const char *name, const QRect &geometry)
    {
        auto *w = new QWidget(page);
        w->setObjectName(QLatin1String(name));
        w->setGeometry(geometry);
        return w;
    }
    // Margins of -1 are left to the style.
    static void setLayout(QBoxLayout *l, const char *name, int spacing, int left, int top,
                          int right, int bottom)
    {
        l->setSpacing(spacing);
        l->setObjectName(QLatin1String(name));
        const QMargins style = l->contentsMargins();
        l->setContentsMargins(left < 0 ? style.left() : left, top < 0 ? style.top() : top,
                              right < 0 ? style.right() : right,
                              bottom < 0 ? style.bottom() : bottom);
    }
    static void setGrid(QGridLayout *g, const char *name, int horizontal, int vertical, int left,
                        int top, int right, int bottom)
    {
        g->setObjectName(QLatin1String(name));
        g->setHorizontalSpacing(horizontal);
        g->setVerticalSpacing(vertical);
        g->setContentsMargins(left, top, right, bottom);
    }
    static QLabel *label(QWidget *parent, const QString &name, bool orange, bool centred)
    {
        auto *l = new QLabel(parent);
        l->setObjectName(name);
        l->setFont(bodyFont());
        // Orange while in use; a label of an unused row takes the palette's disabled colours
        // for text and background alike, so its grey text is not drawn on orange.
        if (orange)
            l->setStyleSheet(
                QStringLiteral("QLabel:enabled { background-color: rgb(255, 170, 0); }"));
        if (centred)
            l->setAlignment(Qt::AlignCenter);
        return l;
    }
    static QLabel *title(QWidget *page, const char *name)
    {
        auto *l = new QLabel(page);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(QRect(50, 20, 400, 31));
        l->setFont(sizedFont(19));
        return l;
    }
    static QLabel *picture(QWidget *page, const char *name, const QRect &geometry)
    {
        QLabel *l = label(page, QLatin1String(name), true, true);
        l->setGeometry(geometry);
        return l;
    }
    static QPushButton *back(QWidget *page, const char *name)
    {
        auto *b = new QPushButton(page);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(QRect(810, 590, 121, 23));
        b->setFocusPolicy(Qt::ClickFocus);
        return b;
    }
    static QPushButton *forward(QWidget *page, const char *name, int width)
    {
        auto *b = new QPushButton(page);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(QRect(960, 590, width, 23));
        return b;
    }
    static QPushButton *input(QWidget *parent, const QString &name)
    {
        auto *b = new QPushButton(parent);
        b->setObjectName(name);
        grow(b);
        b->setMinimumSize(QSize(75, 75));
        b->setStyleSheet(QStringLiteral("color: rgb(255, 85, 127);"));
        return b;
    }
    template <class Box>
    static Box *list(QWidget *parent, const QString &name, int emptyItems)
    {
        auto *b = new Box(parent);
        for (int i = 0; i < emptyItems; ++i)
            b->addItem(QString());
        b->setObjectName(name);
        b->setFont(bodyFont());
        grow(b);
        return b;
    }
};

namespace Ui {
class NavigationDlg : public Ui_NavigationDlg
{};
} // namespace Ui
