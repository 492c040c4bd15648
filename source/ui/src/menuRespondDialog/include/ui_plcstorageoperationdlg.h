/*
 * Builds the widget tree for a dialog that picks which PLC storage areas to clean up, and fills in
 * its texts. setupUi creates everything on the caller's widget, calls retranslateUi for the
 * visible strings, then has Qt connect slots by object name. The caller's widget and the layouts
 * own what is created, while the members are plain pointers through which the dialog code reaches
 * the fields, check boxes and buttons. No clean-up work and no reading of the inputs happens here.
 */
#pragma once

// The form of the storage clean-up dialog: one member per object, built by setupUi.

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

// The pointers hold no usable value until setupUi has run, and they dangle once the widget passed
// to it is destroyed. There is no destructor because Qt's parent-child ownership deletes the
// objects, so they must not be deleted through this class as well.
class Ui_PLCStorageOperationDlg
{
public:
    QVBoxLayout *verticalLayout_4;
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
    QGroupBox *groupBox_2;
    QVBoxLayout *verticalLayout_3;
    QCheckBox *m_PLCStorageCheck;
    QGroupBox *groupBox_3;
    QVBoxLayout *verticalLayout_2;
    QCheckBox *m_programStorageCheck;
    QCheckBox *m_byteStorageCheck;
    QCheckBox *m_wordStorageCheck;
    QGroupBox *groupBox_4;
    QVBoxLayout *verticalLayout_5;
    QCheckBox *m_moduleStorageCheck;
    QCheckBox *m_ethernetStorageCheck;
    QCheckBox *m_serialStorageCheck;
    QCheckBox *m_rs2StorageCheck;
    QHBoxLayout *horizontalLayout_3;
    QPushButton *m_executeButton;
    QPushButton *m_closeButton;

    // Works from the outside in: each group box gets its layout first, then its children, and is
    // then added to the layout around it. Call it once per widget, before using any member; a
    // second call would overwrite the pointers and try to give dlg another top-level layout, which
    // Qt refuses. With no explicit tab order set, focus follows the order in which the widgets are
    // created, so moving blocks around also changes keyboard navigation.
    void setupUi(QWidget *dlg)
    {
        // A name the caller has already set is kept. The translation context in retranslateUi is a
        // fixed string, so a different name does not affect the texts.
        if (dlg->objectName().isEmpty())
            dlg->setObjectName(QStringLiteral("PLCStorageOperationDlg"));
        dlg->resize(550, 470);
        dlg->setMinimumSize(534, 375);
        dlg->setMaximumSize(2000, 1800);
        // Passing dlg to the constructor installs this as its top-level layout. It stacks the
        // connection group, the storage group and the button row in the order they are added
        // below.
        verticalLayout_4 = new QVBoxLayout(dlg);
        groupBox = new QGroupBox(dlg);
        verticalLayout = new QVBoxLayout(groupBox);
        verticalLayout->setSpacing(6);
        verticalLayout->setContentsMargins(4, 4, 4, 4);
        // Created without a parent; the addLayout call further down hands it to verticalLayout.
        // Without that call the row would not be positioned and nothing would own it.
        horizontalLayout = new QHBoxLayout();
        label = new QLabel(groupBox);
        horizontalLayout->addWidget(label);
        m_fromInterfaceLineEdit = new QLineEdit(groupBox);
        m_fromInterfaceLineEdit->setObjectName(QStringLiteral("m_fromInterfaceLineEdit"));
        // The maximum is below the minimum: the field stays 150 wide.
        m_fromInterfaceLineEdit->setMinimumWidth(150);
        m_fromInterfaceLineEdit->setMaximumWidth(20);
        horizontalLayout->addWidget(m_fromInterfaceLineEdit);
        label_2 = new QLabel(groupBox);
        horizontalLayout->addWidget(label_2);
        m_toInterfaceLineEdit = new QLineEdit(groupBox);
        m_toInterfaceLineEdit->setObjectName(QStringLiteral("m_toInterfaceLineEdit"));
        // The field can grow from 150 to 200 pixels. Once it reaches 200, further width goes to
        // the expanding spacer that follows, which keeps the row packed to the left.
        m_toInterfaceLineEdit->setMinimumWidth(150);
        m_toInterfaceLineEdit->setMaximumWidth(200);
        horizontalLayout->addWidget(m_toInterfaceLineEdit);
        horizontalLayout->addItem(
            new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout->addLayout(horizontalLayout);
        horizontalLayout_2 = new QHBoxLayout();
        label_3 = new QLabel(groupBox);
        horizontalLayout_2->addWidget(label_3);
        label_4 = new QLabel(groupBox);
        horizontalLayout_2->addWidget(label_4);
        // A fixed gap of 8 pixels separates the target from the station number, and it does not
        // stretch with the dialog.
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
        verticalLayout_4->addWidget(groupBox);

        groupBox_2 = new QGroupBox(dlg);
        verticalLayout_3 = new QVBoxLayout(groupBox_2);
        // This box sits directly in the outer group, above the two nested groups. No signal links
        // it to the boxes below, so ticking it does not tick them; any such coupling has to come
        // from the dialog code.
        m_PLCStorageCheck = new QCheckBox(groupBox_2);
        m_PLCStorageCheck->setObjectName(QStringLiteral("m_PLCStorageCheck"));
        verticalLayout_3->addWidget(m_PLCStorageCheck);
        groupBox_3 = new QGroupBox(groupBox_2);
        verticalLayout_2 = new QVBoxLayout(groupBox_3);
        m_programStorageCheck = new QCheckBox(groupBox_3);
        m_programStorageCheck->setObjectName(QStringLiteral("m_programStorageCheck"));
        verticalLayout_2->addWidget(m_programStorageCheck);
        m_byteStorageCheck = new QCheckBox(groupBox_3);
        m_byteStorageCheck->setObjectName(QStringLiteral("m_byteStorageCheck"));
        verticalLayout_2->addWidget(m_byteStorageCheck);
        m_wordStorageCheck = new QCheckBox(groupBox_3);
        m_wordStorageCheck->setObjectName(QStringLiteral("m_wordStorageCheck"));
        verticalLayout_2->addWidget(m_wordStorageCheck);
        verticalLayout_3->addWidget(groupBox_3);
        // Second nested group, a sibling of groupBox_3 inside groupBox_2. As above, the boxes get
        // object names so they can be found by name, whereas group boxes, labels and layouts stay
        // unnamed.
        groupBox_4 = new QGroupBox(groupBox_2);
        verticalLayout_5 = new QVBoxLayout(groupBox_4);
        m_moduleStorageCheck = new QCheckBox(groupBox_4);
        m_moduleStorageCheck->setObjectName(QStringLiteral("m_moduleStorageCheck"));
        verticalLayout_5->addWidget(m_moduleStorageCheck);
        m_ethernetStorageCheck = new QCheckBox(groupBox_4);
        m_ethernetStorageCheck->setObjectName(QStringLiteral("m_ethernetStorageCheck"));
        verticalLayout_5->addWidget(m_ethernetStorageCheck);
        m_serialStorageCheck = new QCheckBox(groupBox_4);
        m_serialStorageCheck->setObjectName(QStringLiteral("m_serialStorageCheck"));
        verticalLayout_5->addWidget(m_serialStorageCheck);
        m_rs2StorageCheck = new QCheckBox(groupBox_4);
        m_rs2StorageCheck->setObjectName(QStringLiteral("m_rs2StorageCheck"));
        verticalLayout_5->addWidget(m_rs2StorageCheck);
        verticalLayout_3->addWidget(groupBox_4);
        verticalLayout_4->addWidget(groupBox_2);

        horizontalLayout_3 = new QHBoxLayout();
        // The expanding spacer comes first here, so it takes the spare width and pushes both
        // buttons to the right edge.
        horizontalLayout_3->addItem(
            new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        m_executeButton = new QPushButton(dlg);
        m_executeButton->setObjectName(QStringLiteral("m_executeButton"));
        m_executeButton->setMinimumWidth(80);
        m_executeButton->setMaximumWidth(180);
        horizontalLayout_3->addWidget(m_executeButton);
        m_closeButton = new QPushButton(dlg);
        m_closeButton->setObjectName(QStringLiteral("m_closeButton"));
        m_closeButton->setMinimumWidth(80);
        m_closeButton->setMaximumWidth(180);
        horizontalLayout_3->addWidget(m_closeButton);
        verticalLayout_4->addLayout(horizontalLayout_3);

        // Must come after all the widgets exist, since it dereferences the member pointers without
        // checking them.
        retranslateUi(dlg);
        // Matches slots of dlg named on_<object name>_<signal> to its children, for example
        // on_m_executeButton_clicked. It needs the object names set above, so renaming a widget
        // without its slot silently drops the connection.
        QMetaObject::connectSlotsByName(dlg);
    }

    // Can be called again after a language change, but only once setupUi has run. Lookups use the
    // context together with the English source text, so editing either one loses the existing
    // translation and the source text is shown instead.
    void retranslateUi(QWidget *dlg)
    {
        dlg->setWindowTitle(
            QCoreApplication::translate("PLCStorageOperationDlg", "Cleanup PLC Storage"));
        groupBox->setTitle(
            QCoreApplication::translate("PLCStorageOperationDlg", "Connect Target Path"));
        label->setText(QCoreApplication::translate("PLCStorageOperationDlg", "Connect Interface"));
        // The arrows are the same in every language, so they bypass translation.
        label_2->setText(QStringLiteral("\u2190\u2192"));
        // This is the content of an editable field, not a caption, so running retranslateUi again
        // replaces whatever the user typed. The same holds for m_stationLineEdit, while the other
        // two line edits are not touched here.
        m_toInterfaceLineEdit->setText(
            QCoreApplication::translate("PLCStorageOperationDlg", "CPU Module"));
        label_3->setText(QCoreApplication::translate("PLCStorageOperationDlg", "Connect Target"));
        label_4->setText(QCoreApplication::translate("PLCStorageOperationDlg", "PLC"));
        label_5->setText(QCoreApplication::translate("PLCStorageOperationDlg", "Station Number"));
        // The initial value is translated words rather than a number, so code reading this field
        // must be ready for text that varies with the language.
        m_stationLineEdit->setText(
            QCoreApplication::translate("PLCStorageOperationDlg", "Local Station"));
        label_6->setText(QCoreApplication::translate("PLCStorageOperationDlg", "PLC Type"));
        groupBox_2->setTitle(QCoreApplication::translate("PLCStorageOperationDlg", "Object Data"));
        m_PLCStorageCheck->setText(
            QCoreApplication::translate("PLCStorageOperationDlg", "PLC Storage"));
        groupBox_3->setTitle(
            QCoreApplication::translate("PLCStorageOperationDlg", "Programe Storage "));
        m_programStorageCheck->setText(
            QCoreApplication::translate("PLCStorageOperationDlg", "Program Storage"));
        m_byteStorageCheck->setText(
            QCoreApplication::translate("PLCStorageOperationDlg", "Byte Storage"));
        m_wordStorageCheck->setText(
            QCoreApplication::translate("PLCStorageOperationDlg", "Word Storage"));
        groupBox_4->setTitle(
            QCoreApplication::translate("PLCStorageOperationDlg", "Config Storage"));
        m_moduleStorageCheck->setText(
            QCoreApplication::translate("PLCStorageOperationDlg", "Module Offline Config Storage"));
        m_ethernetStorageCheck->setText(QCoreApplication::translate(
            "PLCStorageOperationDlg", "Ethernet MODBUS TCP Configuration Storage"));
        m_serialStorageCheck->setText(QCoreApplication::translate(
            "PLCStorageOperationDlg", "Serial MODBUS RTU Configuration Storage"));
        m_rs2StorageCheck->setText(QCoreApplication::translate(
            "PLCStorageOperationDlg", "RS2 Free Port Configuration Storage"));
        m_executeButton->setText(QCoreApplication::translate("PLCStorageOperationDlg", "Execute"));
        m_closeButton->setText(QCoreApplication::translate("PLCStorageOperationDlg", "Close"));
    }
};
