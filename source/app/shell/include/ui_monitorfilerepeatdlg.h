/*
 * Builds the fixed layout of a dialog that offers three choices for a file whose name already
 * exists, shows the paths involved and ends in Ok and Cancel. setupUi creates the widgets as
 * children of the dialog, places and stacks them, then calls retranslateUi for the texts and
 * finally connects slots by name. The members are plain pointers with no value until setupUi has
 * run, so retranslateUi must not be called before it.
 */
#pragma once

// The form of the monitor file clash dialog: one member per object, built by setupUi.

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QMetaObject>
#include <QRadioButton>

// The dialog passed to setupUi owns the widgets through Qt's parent relation; this class deletes
// nothing, and its pointers must not be used once the dialog is gone.
class Ui_MonitorFileRepeatDlg
{
public:
    QGroupBox *groupBox;
    QRadioButton *radioButton;
    QRadioButton *radioButton_2;
    QRadioButton *radioButton_3;
    QGroupBox *groupBox_2;
    QLabel *label_9;
    QLabel *label_10;
    QLabel *label;
    QLabel *label_2;
    QLabel *label_3;
    QLabel *label_4;
    QCheckBox *checkBox;
    QDialogButtonBox *buttonBox;

    void setupUi(QDialog *dlg)
    {
        // A name the caller has already given the dialog is kept.
        if (dlg->objectName().isEmpty())
            dlg->setObjectName(QStringLiteral("MonitorFileRepeatDlg"));
        dlg->resize(561, 344);
        groupBox = new QGroupBox(dlg);
        groupBox->setObjectName(QStringLiteral("groupBox"));
        groupBox->setGeometry(QRect(20, 20, 521, 111));
        // The parent is the dialog, not groupBox, so positions count from the dialog's corner.
        // Radio buttons with the same parent exclude each other by default, so the three form one
        // choice.
        radioButton = new QRadioButton(dlg);
        radioButton->setObjectName(QStringLiteral("radioButton"));
        radioButton->setGeometry(QRect(30, 30, 261, 31));
        radioButton_2 = new QRadioButton(dlg);
        radioButton_2->setObjectName(QStringLiteral("radioButton_2"));
        radioButton_2->setGeometry(QRect(30, 60, 261, 31));
        radioButton_3 = new QRadioButton(dlg);
        radioButton_3->setObjectName(QStringLiteral("radioButton_3"));
        radioButton_3->setGeometry(QRect(30, 90, 261, 31));
        groupBox_2 = new QGroupBox(dlg);
        groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
        // The first box ends at 20 + 111 = 131, so this one starts 19 pixels below it.
        groupBox_2->setGeometry(QRect(20, 150, 521, 111));
        label_9 = new QLabel(dlg);
        label_9->setObjectName(QStringLiteral("label_9"));
        label_9->setGeometry(QRect(40, 165, 131, 20));
        label_10 = new QLabel(dlg);
        label_10->setObjectName(QStringLiteral("label_10"));
        label_10->setGeometry(QRect(200, 165, 311, 21));
        label = new QLabel(dlg);
        label->setObjectName(QStringLiteral("label"));
        label->setGeometry(QRect(40, 197, 131, 20));
        label_2 = new QLabel(dlg);
        label_2->setObjectName(QStringLiteral("label_2"));
        label_2->setGeometry(QRect(199, 197, 311, 21));
        label_3 = new QLabel(dlg);
        label_3->setObjectName(QStringLiteral("label_3"));
        label_3->setGeometry(QRect(40, 222, 131, 20));
        label_4 = new QLabel(dlg);
        label_4->setObjectName(QStringLiteral("label_4"));
        label_4->setGeometry(QRect(199, 222, 311, 20));
        checkBox = new QCheckBox(dlg);
        checkBox->setObjectName(QStringLiteral("checkBox"));
        checkBox->setGeometry(QRect(40, 282, 280, 20));
        buttonBox = new QDialogButtonBox(dlg);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        buttonBox->setGeometry(QRect(380, 297, 120, 20));
        buttonBox->setOrientation(Qt::Horizontal);
        buttonBox->setStandardButtons(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
        // The group boxes lie below the buttons and labels drawn over them.
        groupBox->raise();
        groupBox_2->raise();
        // Each raise puts its widget on top of its siblings, so this loop has to follow the
        // raising of the boxes.
        for (QWidget *w :
             {static_cast<QWidget *>(radioButton), static_cast<QWidget *>(radioButton_2),
              static_cast<QWidget *>(radioButton_3), static_cast<QWidget *>(label_9),
              static_cast<QWidget *>(label_10), static_cast<QWidget *>(label),
              static_cast<QWidget *>(label_2), static_cast<QWidget *>(label_3),
              static_cast<QWidget *>(label_4), static_cast<QWidget *>(checkBox),
              static_cast<QWidget *>(buttonBox)})
            w->raise();
        // Tab reaches radioButton_2 first, then radioButton, the reverse of their order on screen.
        QWidget::setTabOrder(radioButton_2, radioButton);
        retranslateUi(dlg);
        // Matches slots of the dialog named like on_buttonBox_accepted to child objects, so the
        // children must already exist and carry their object names.
        QMetaObject::connectSlotsByName(dlg);
    }

    // Leaves label_10, label_2 and label_4 untouched: they have no fixed text and are for the
    // dialog's user to fill.
    void retranslateUi(QDialog *)
    {
        radioButton->setText(
            QCoreApplication::translate("MonitorFileRepeatDlg", "Copy And Instead:"));
        radioButton_2->setText(
            QCoreApplication::translate("MonitorFileRepeatDlg", "Copy And Add:"));
        radioButton_3->setText(QCoreApplication::translate("MonitorFileRepeatDlg", "Skip:"));
        label_9->setText(QCoreApplication::translate("MonitorFileRepeatDlg", "Repeat File Name:"));
        label->setText(QCoreApplication::translate("MonitorFileRepeatDlg", "Import File Path:"));
        label_3->setText(
            QCoreApplication::translate("MonitorFileRepeatDlg", "Existing File Path:"));
        // The %1 stays in the text until the caller replaces it with a number; calling
        // retranslateUi again brings the placeholder back.
        checkBox->setText(QCoreApplication::translate("MonitorFileRepeatDlg",
                                                      "The following %1 files do the same"));
    }
};
