/*
 * Builds a small fixed-size dialog with a heading, a message beside a picture, an options group
 * and two buttons, stacked in one vertical layout. setupUi creates the widgets from top to bottom,
 * then has retranslateUi fill in the texts and connects slots by object name. No action is
 * attached here; the form only exposes the widgets, which belong to the dialog through their Qt
 * parents.
 */
#pragma once

// The form of the warm start dialog: one member per object, built by setupUi.

#include <QCheckBox>
#include <QCoreApplication>
#include <QFont>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

// The pointers have no initial value, so nothing here may be read before setupUi has run.
class Ui_WarmStartDlg
{
public:
    QVBoxLayout *verticalLayout_2;
    QWidget *widget;
    QFormLayout *formLayout_5;
    QLabel *label;
    QWidget *widget_7;
    QHBoxLayout *horizontalLayout;
    QLabel *label_2;
    QWidget *widget_2;
    QFormLayout *formLayout;
    QLabel *label_3;
    QLabel *label_4;
    QFrame *line;
    QWidget *widget_3;
    QHBoxLayout *horizontalLayout_2;
    QGroupBox *m_GroupOptions;
    QFormLayout *formLayout_3;
    QCheckBox *m_CheckClose;
    QWidget *widget_6;
    QHBoxLayout *horizontalLayout_5;
    QWidget *widget_5;
    QFormLayout *formLayout_2;
    QWidget *widget_4;
    QHBoxLayout *horizontalLayout_3;
    QPushButton *m_BtnExecute;
    QPushButton *m_BtnClose;

    // Call once per dialog, before retranslateUi. Sections appear in the order in which they are
    // added to verticalLayout_2, so moving a block moves it on screen.
    void setupUi(QWidget *dlg)
    {
        // A name already given by the caller is kept. The translation context is a literal in
        // retranslateUi and does not depend on it.
        if (dlg->objectName().isEmpty())
            dlg->setObjectName(QStringLiteral("WarmStartDlg"));
        dlg->resize(520, 300);
        // Equal minimum and maximum sizes stop the user from resizing the dialog. Of the 300
        // pixels, 70 go to the heading, 110 to the options and 4 * 6 = 24 to the gaps between the
        // five sections, which leaves 96 for the message, the line, the buttons and the bottom
        // margin. Longer texts have to fit into that.
        dlg->setMinimumSize(520, 300);
        dlg->setMaximumSize(520, 300);
        verticalLayout_2 = new QVBoxLayout(dlg);
        verticalLayout_2->setSpacing(6);
        // Has to be read before the next call replaces it: only the bottom margin keeps the
        // style's default, while the other sides go to the edge.
        const QMargins outer = verticalLayout_2->contentsMargins();
        verticalLayout_2->setContentsMargins(0, 0, 0, outer.bottom());

        widget = new QWidget(dlg);
        widget->setMinimumSize(0, 70);
        // 16777215 is Qt's own upper limit for a widget size, so the width stays free while the
        // height is held at 70.
        widget->setMaximumSize(16777215, 70);
        formLayout_5 = new QFormLayout(widget);
        formLayout_5->setSpacing(6);
        const QMargins top = formLayout_5->contentsMargins();
        formLayout_5->setContentsMargins(top.left(), 9, 0, 0);
        label = new QLabel(widget);
        formLayout_5->setWidget(0, QFormLayout::SpanningRole, label);
        widget_7 = new QWidget(widget);
        widget_7->setMinimumSize(20, 10);
        horizontalLayout = new QHBoxLayout(widget_7);
        horizontalLayout->setSpacing(0);
        // The left margin of 20 indents the explanation under the heading.
        horizontalLayout->setContentsMargins(20, 0, 0, 0);
        label_2 = new QLabel(widget_7);
        label_2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label_2->setWordWrap(true);
        horizontalLayout->addWidget(label_2);
        formLayout_5->setWidget(2, QFormLayout::SpanningRole, widget_7);
        verticalLayout_2->addWidget(widget);

        widget_2 = new QWidget(dlg);
        formLayout = new QFormLayout(widget_2);
        formLayout->setSpacing(6);
        formLayout->setContentsMargins(11, 11, 11, 11);
        label_3 = new QLabel(widget_2);
        label_3->setFixedSize(32, 32);
        // A relative path, resolved against the working directory of the process. If the image
        // cannot be loaded, the label keeps its 32 by 32 space and stays blank.
        label_3->setPixmap(
            QPixmap(QStringLiteral("../../../main/src/images/Exclamationpoints.png")));
        label_3->setScaledContents(true);
        formLayout->setWidget(0, QFormLayout::LabelRole, label_3);
        label_4 = new QLabel(widget_2);
        label_4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label_4->setWordWrap(true);
        formLayout->setWidget(0, QFormLayout::FieldRole, label_4);
        verticalLayout_2->addWidget(widget_2);

        line = new QFrame(dlg);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        verticalLayout_2->addWidget(line);

        widget_3 = new QWidget(dlg);
        widget_3->setMinimumHeight(110);
        widget_3->setMaximumHeight(110);
        horizontalLayout_2 = new QHBoxLayout(widget_3);
        horizontalLayout_2->setSpacing(0);
        horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
        m_GroupOptions = new QGroupBox(widget_3);
        m_GroupOptions->setObjectName(QStringLiteral("m_GroupOptions"));
        QFont font;
        font.setFamily(QStringLiteral("Arial"));
        font.setBold(false);
        // Children inherit this font, so the check box created below gets it as well.
        m_GroupOptions->setFont(font);
        formLayout_3 = new QFormLayout(m_GroupOptions);
        formLayout_3->setHorizontalSpacing(0);
        formLayout_3->setVerticalSpacing(3);
        formLayout_3->setContentsMargins(9, 0, 0, 12);
        m_CheckClose = new QCheckBox(m_GroupOptions);
        m_CheckClose->setObjectName(QStringLiteral("m_CheckClose"));
        m_CheckClose->setChecked(false);
        formLayout_3->setWidget(0, QFormLayout::LabelRole, m_CheckClose);
        horizontalLayout_2->addWidget(m_GroupOptions);
        verticalLayout_2->addWidget(widget_3);

        widget_6 = new QWidget(dlg);
        widget_6->setMaximumHeight(30);
        horizontalLayout_5 = new QHBoxLayout(widget_6);
        horizontalLayout_5->setSpacing(30);
        horizontalLayout_5->setContentsMargins(9, 0, 9, 0);
        // Stays empty and holds the place to the left of the buttons.
        widget_5 = new QWidget(widget_6);
        formLayout_2 = new QFormLayout(widget_5);
        formLayout_2->setSpacing(0);
        formLayout_2->setContentsMargins(0, 0, 0, 0);
        horizontalLayout_5->addWidget(widget_5);
        widget_4 = new QWidget(widget_6);
        horizontalLayout_3 = new QHBoxLayout(widget_4);
        horizontalLayout_3->setSpacing(6);
        horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
        m_BtnExecute = new QPushButton(widget_4);
        // The name takes part in the slot matching at the end of setupUi, as do those of the
        // group, the check box and the other button; renaming one breaks a slot such as
        // on_m_BtnExecute_clicked.
        m_BtnExecute->setObjectName(QStringLiteral("m_BtnExecute"));
        horizontalLayout_3->addWidget(m_BtnExecute);
        m_BtnClose = new QPushButton(widget_4);
        m_BtnClose->setObjectName(QStringLiteral("m_BtnClose"));
        horizontalLayout_3->addWidget(m_BtnClose);
        horizontalLayout_5->addWidget(widget_4);
        verticalLayout_2->addWidget(widget_6);

        retranslateUi(dlg);
        QMetaObject::connectSlotsByName(dlg);
    }

    // Sets texts only, so the state of the check box survives a language change.
    void retranslateUi(QWidget *dlg)
    {
        dlg->setWindowTitle(QCoreApplication::translate("WarmStartDlg", "Warm Start"));
        label->setText(QCoreApplication::translate("WarmStartDlg", "Trigger warm start in CPU"));
        label_2->setText(QCoreApplication::translate(
            "WarmStartDlg", "Click the restart button to trigger a warm start in the CPU"));
        label_3->setText(QString());
        // The quoted word is the caption of m_BtnExecute, so a translation has to use the same
        // word in both places.
        label_4->setText(QCoreApplication::translate("WarmStartDlg", "Click \"Restart\" to begin"));
        m_GroupOptions->setTitle(QCoreApplication::translate("WarmStartDlg", "Options"));
        m_CheckClose->setText(
            QCoreApplication::translate("WarmStartDlg", "Closes the dialog box upon success"));
        m_BtnExecute->setText(QCoreApplication::translate("WarmStartDlg", "Restart"));
        m_BtnClose->setText(QCoreApplication::translate("WarmStartDlg", "Cancel"));
    }
};
