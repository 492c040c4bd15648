#pragma once

// The form of the clock dialog: one member per object, built by setupUi.

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QWidget>

class Ui_clockDlg
{
public:
    QVBoxLayout *verticalLayout_2;
    QGroupBox *groupBox;
    QVBoxLayout *verticalLayout;
    QHBoxLayout *horizontalLayout;
    QLabel *label;
    QLineEdit *m_fromInterfaceLineEdit;
    QLabel *label_2;
    QLineEdit *m_toInterfaceLineEdit;
    QHBoxLayout *horizontalLayout_2;
    QLabel *label_3;
    QLabel *label_4;
    QLabel *label_5;
    QLineEdit *m_stationLineEdit;
    QLabel *label_6;
    QLineEdit *m_typeLineEdit;
    QGridLayout *gridLayout;
    QCalendarWidget *calendarWidget;
    QVBoxLayout *verticalLayout_3;
    QWidget *clockWidget;
    QVBoxLayout *verticalLayout_4;
    QPushButton *m_currentTimeButton;
    QDateEdit *dateEdit;
    QTimeEdit *timeEdit;
    QHBoxLayout *horizontalLayout_3;
    QPushButton *m_executeButton;
    QPushButton *m_closeButton;
    QHBoxLayout *horizontalLayout_4;

    void setupUi(QWidget *clockDlg)
    {
        if (clockDlg->objectName().isEmpty())
            clockDlg->setObjectName(QStringLiteral("clockDlg"));
        clockDlg->resize(703, 417);
        verticalLayout_2 = new QVBoxLayout(clockDlg);
        groupBox = new QGroupBox(clockDlg);
        verticalLayout = new QVBoxLayout(groupBox);
        horizontalLayout = new QHBoxLayout();
        label = new QLabel(groupBox);
        horizontalLayout->addWidget(label);
        m_fromInterfaceLineEdit = new QLineEdit(groupBox);
        m_fromInterfaceLineEdit->setObjectName(QStringLiteral("m_fromInterfaceLineEdit"));
        m_fromInterfaceLineEdit->setMinimumWidth(140);
        m_fromInterfaceLineEdit->setMaximumWidth(180);
        horizontalLayout->addWidget(m_fromInterfaceLineEdit);
        label_2 = new QLabel(groupBox);
        horizontalLayout->addWidget(label_2);
        m_toInterfaceLineEdit = new QLineEdit(groupBox);
        m_toInterfaceLineEdit->setObjectName(QStringLiteral("m_toInterfaceLineEdit"));
        m_toInterfaceLineEdit->setMinimumWidth(140);
        m_toInterfaceLineEdit->setMaximumWidth(180);
        horizontalLayout->addWidget(m_toInterfaceLineEdit);
        horizontalLayout->addItem(
            new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout->addLayout(horizontalLayout);
        horizontalLayout_2 = new QHBoxLayout();
        label_3 = new QLabel(groupBox);
        horizontalLayout_2->addWidget(label_3);
        label_4 = new QLabel(groupBox);
        horizontalLayout_2->addWidget(label_4);
        horizontalLayout_2->addItem(
            new QSpacerItem(8, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
        label_5 = new QLabel(groupBox);
        horizontalLayout_2->addWidget(label_5);
        m_stationLineEdit = new QLineEdit(groupBox);
        m_stationLineEdit->setObjectName(QStringLiteral("m_stationLineEdit"));
        m_stationLineEdit->setMinimumWidth(100);
        m_stationLineEdit->setMaximumWidth(150);
        horizontalLayout_2->addWidget(m_stationLineEdit);
        label_6 = new QLabel(groupBox);
        horizontalLayout_2->addWidget(label_6);
        m_typeLineEdit = new QLineEdit(groupBox);
        m_typeLineEdit->setObjectName(QStringLiteral("m_typeLineEdit"));
        m_typeLineEdit->setMinimumWidth(120);
        m_typeLineEdit->setMaximumWidth(180);
        horizontalLayout_2->addWidget(m_typeLineEdit);
        horizontalLayout_2->addItem(
            new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout->addLayout(horizontalLayout_2);
        verticalLayout_2->addWidget(groupBox);

        gridLayout = new QGridLayout();
        calendarWidget = new QCalendarWidget(clockDlg);
        calendarWidget->setObjectName(QStringLiteral("calendarWidget"));
        gridLayout->addWidget(calendarWidget, 0, 0, 1, 2);
        verticalLayout_3 = new QVBoxLayout();
        clockWidget = new QWidget(clockDlg);
        clockWidget->setObjectName(QStringLiteral("clockWidget"));
        clockWidget->setMinimumSize(200, 200);
        clockWidget->setMaximumSize(200, 200);
        verticalLayout_3->addWidget(clockWidget);
        verticalLayout_3->addItem(
            new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        gridLayout->addLayout(verticalLayout_3, 0, 2);
        verticalLayout_4 = new QVBoxLayout();
        m_currentTimeButton = new QPushButton(clockDlg);
        m_currentTimeButton->setObjectName(QStringLiteral("m_currentTimeButton"));
        m_currentTimeButton->setMinimumWidth(160);
        m_currentTimeButton->setMaximumWidth(500);
        verticalLayout_4->addWidget(m_currentTimeButton);
        verticalLayout_4->addItem(
            new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        gridLayout->addLayout(verticalLayout_4, 0, 3);
        dateEdit = new QDateEdit(clockDlg);
        dateEdit->setObjectName(QStringLiteral("dateEdit"));
        gridLayout->addWidget(dateEdit, 1, 0);
        timeEdit = new QTimeEdit(clockDlg);
        timeEdit->setObjectName(QStringLiteral("timeEdit"));
        timeEdit->setMaximumDateTime(QDateTime(QDate(2000, 1, 1), QTime(23, 59, 59)));
        timeEdit->setMaximumTime(QTime(23, 59, 59));
        timeEdit->setCurrentSectionIndex(0);
        gridLayout->addWidget(timeEdit, 1, 1);
        verticalLayout_2->addLayout(gridLayout);

        horizontalLayout_3 = new QHBoxLayout();
        horizontalLayout_3->addItem(
            new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        m_executeButton = new QPushButton(clockDlg);
        m_executeButton->setObjectName(QStringLiteral("m_executeButton"));
        m_executeButton->setMinimumWidth(80);
        m_executeButton->setMaximumWidth(200);
        horizontalLayout_3->addWidget(m_executeButton);
        m_closeButton = new QPushButton(clockDlg);
        m_closeButton->setObjectName(QStringLiteral("m_closeButton"));
        m_closeButton->setMinimumWidth(80);
        m_closeButton->setMaximumWidth(200);
        horizontalLayout_3->addWidget(m_closeButton);
        verticalLayout_2->addLayout(horizontalLayout_3);
        horizontalLayout_4 = new QHBoxLayout();
        verticalLayout_2->addLayout(horizontalLayout_4);

        retranslateUi(clockDlg);
        QMetaObject::connectSlotsByName(clockDlg);
    }

    void retranslateUi(QWidget *clockDlg)
    {
        clockDlg->setWindowTitle(QCoreApplication::translate("clockDlg", "PLC Clock Settings"));
        groupBox->setTitle(QCoreApplication::translate("clockDlg", "Connect Target Path"));
        label->setText(QCoreApplication::translate("clockDlg", "Connect Interface"));
        label_2->setText(QStringLiteral("\u2190\u2192"));
        m_toInterfaceLineEdit->setText(QCoreApplication::translate("clockDlg", "CPU Module"));
        label_3->setText(QCoreApplication::translate("clockDlg", "Connect Target"));
        label_4->setText(QCoreApplication::translate("clockDlg", "PLC"));
        label_5->setText(QCoreApplication::translate("clockDlg", "Station Number"));
        m_stationLineEdit->setText(QCoreApplication::translate("clockDlg", "Local Station"));
        label_6->setText(QCoreApplication::translate("clockDlg", "PLC Type"));
        m_currentTimeButton->setText(QCoreApplication::translate("clockDlg", "Get Computer Time"));
        // 160 px where the text fits, else the width it asks for.
        m_currentTimeButton->setMinimumWidth(qMax(160, m_currentTimeButton->sizeHint().width()));
        m_executeButton->setText(QCoreApplication::translate("clockDlg", "Execute"));
        m_closeButton->setText(QCoreApplication::translate("clockDlg", "Close"));
    }
};
