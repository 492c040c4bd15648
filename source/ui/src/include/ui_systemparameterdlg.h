/*
 * Creates the widgets of a tabbed dialog with three pages and two buttons below them. setupUi
 * builds the tree from the outer grid inwards, using small private helpers that create, name and
 * place a widget in one expression, and then calls retranslateUi for the texts. The first and
 * third pages use fixed pixel positions, the second a grid of latch ranges. The helpers label,
 * spin and cell read layoutWidget and gridLayout_3, so both have to exist before the first grid
 * cell is made.
 */
#pragma once

// The form of the system parameter dialog: one member per object, built by setupUi.
// The form carries placeholders only; the dialog sets its captions, items and ranges.

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QWidget>

// There is no constructor or destructor: the pointers hold no usable value until setupUi has run,
// and destroying the form deletes no widget. The widgets belong to the dialog passed to setupUi
// through Qt's parent chain and go with it, so the pointers must not be used once that dialog is
// gone.
class Ui_SystemParameterDlg
{
public:
    // The dialog's own grid: row 0 takes gridLayout with the tabs, row 1 the buttons.
    QGridLayout *gridLayout_2;
    QHBoxLayout *horizontalLayout;
    // A spacer is no QObject and has no parent; the layout it is added to owns and deletes it.
    QSpacerItem *horizontalSpacer;
    QPushButton *enterPushButton;
    QPushButton *cancelPushButton;
    QGridLayout *gridLayout;
    QTabWidget *tabWidget;
    QWidget *tab;
    QGroupBox *groupBox;
    QComboBox *capacityComboBox;
    QGroupBox *groupBox_2;
    QLineEdit *chunkLineEdit;
    QLineEdit *dotLineEdit;
    QLabel *chunkLabel;
    QLabel *dotLabel;
    QLabel *annLabel;
    QGroupBox *groupBox_3;
    QLineEdit *stepLineEdit;
    QLabel *stepLabel;
    QWidget *tab_2;
    QGroupBox *groupBox_4;
    // Host of the latch grid: label and spin create their widgets as its children.
    QWidget *layoutWidget;
    QGridLayout *gridLayout_3;
    QLabel *titleLabel;
    QLabel *lacthesStartLabel;
    QLabel *latchesEndLabel;
    QLabel *setRangLabel;
    // The suffixes of these labels do not count rows: this one heads column 4, _2 to _4 stand in
    // rows 1 to 3 and _5 in row 6. Rows 4 and 5 have no label in that column.
    QLabel *fixKeepRang;
    QLabel *regMLabel;
    // The spin boxes come in start and end pairs for M, S, C16, C32 and D, the order in which the
    // dialog lists its latch values.
    QSpinBox *regMStartSpinBox;
    QSpinBox *regMEndSpinBox;
    QLabel *mRangLabel;
    QLabel *fixKeepRang_2;
    QLabel *regSLabel;
    QSpinBox *regSStartSpinBox;
    QSpinBox *regSEndSpinBox;
    QLabel *sRangLabel;
    QLabel *fixKeepRang_3;
    QLabel *regTLabel;
    QLabel *label_11;
    QLabel *label_12;
    QLabel *tRangLabel;
    QLabel *fixKeepRang_4;
    QLabel *regC16Label;
    QSpinBox *regC16StartSpinBox;
    QSpinBox *regC16EndSpinBox;
    QLabel *c16RangLabel;
    QLabel *regC32Label;
    QSpinBox *regC32StartSpinBox;
    QSpinBox *regC32EndSpinBox;
    QLabel *c32RangLabel;
    QLabel *regDLabel;
    QSpinBox *regDStartSpinBox;
    QSpinBox *regDEndSpinBox;
    QLabel *dRangLabel;
    QLabel *fixKeepRang_5;
    QWidget *horizontalLayoutWidget;
    QHBoxLayout *horizontalLayout_2;
    QPushButton *defaultPushButton;
    QSpacerItem *horizontalSpacer_2;
    QWidget *tab_3;
    QGroupBox *groupBox_5;
    QComboBox *runInComboBox;

    // Meant to run once, on a dialog that has no layout yet: a second call would create all
    // widgets again, and Qt refuses a second layout on the same dialog.
    void setupUi(QDialog *SystemParameterDlg)
    {
        // A name the caller has already given to the dialog is kept.
        if (SystemParameterDlg->objectName().isEmpty())
            SystemParameterDlg->setObjectName(QStringLiteral("SystemParameterDlg"));
        SystemParameterDlg->resize(533, 434);
        gridLayout_2 = new QGridLayout(SystemParameterDlg);
        gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        // Added ahead of the buttons, it takes up the spare width and keeps them at the right
        // edge.
        horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout->addItem(horizontalSpacer);
        enterPushButton = button(SystemParameterDlg, "enterPushButton");
        enterPushButton->setMaximumWidth(70);
        horizontalLayout->addWidget(enterPushButton);
        cancelPushButton = button(SystemParameterDlg, "cancelPushButton");
        cancelPushButton->setMaximumWidth(70);
        horizontalLayout->addWidget(cancelPushButton);
        gridLayout_2->addLayout(horizontalLayout, 1, 0);

        gridLayout = new QGridLayout();
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        tabWidget = new QTabWidget(SystemParameterDlg);
        tabWidget->setObjectName(QStringLiteral("tabWidget"));

        // The pages are made without a parent; addTab moves each into the tab widget, which owns
        // it from then on.
        tab = named(new QWidget(), "tab");
        // No layout manages this page, so a change of one height means moving the boxes below it:
        // groupBox ends at 17 + 80 = 97 and groupBox_2 starts at 109; that one ends at 109 + 141 =
        // 250 and groupBox_3 starts at 264.
        groupBox = placed(new QGroupBox(tab), "groupBox", 10, 17, 481, 80);
        capacityComboBox = placed(new QComboBox(groupBox), "capacityComboBox", 20, 30, 81, 22);
        groupBox_2 = placed(new QGroupBox(tab), "groupBox_2", 10, 109, 481, 141);
        chunkLineEdit = placed(new QLineEdit(groupBox_2), "chunkLineEdit", 20, 20, 71, 20);
        dotLineEdit = placed(new QLineEdit(groupBox_2), "dotLineEdit", 270, 20, 71, 20);
        // The caption has fixed room: it ends at 100 + 151 = 251, 19 pixels before dotLineEdit at
        // 270. A longer text or translation is cut off instead of pushing the field aside.
        chunkLabel = placed(new QLabel(groupBox_2), "chunkLabel", 100, 20, 151, 20);
        dotLabel = placed(new QLabel(groupBox_2), "dotLabel", 350, 20, 81, 20);
        annLabel = placed(new QLabel(groupBox_2), "annLabel", 20, 47, 381, 81);
        groupBox_3 = placed(new QGroupBox(tab), "groupBox_3", 10, 264, 481, 51);
        stepLineEdit = placed(new QLineEdit(groupBox_3), "stepLineEdit", 20, 20, 71, 20);
        stepLabel = placed(new QLabel(groupBox_3), "stepLabel", 100, 22, 71, 16);
        tabWidget->addTab(tab, QString());

        tab_2 = named(new QWidget(), "tab_2");
        groupBox_4 = placed(new QGroupBox(tab_2), "groupBox_4", 3, 6, 501, 261);
        layoutWidget = placed(new QWidget(groupBox_4), "layoutWidget", 10, 8, 481, 251);
        gridLayout_3 = new QGridLayout(layoutWidget);
        gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
        // The grid holds layoutWidget at its size hint, so the width and height given to that
        // widget above do not last once the layout is active; longer label texts make it grow.
        gridLayout_3->setSizeConstraint(QLayout::SetFixedSize);
        gridLayout_3->setContentsMargins(0, 0, 0, 0);
        // Row 0 holds the headings. Below it, column 0 names the register, columns 1 and 2 hold
        // its start and end, and columns 3 and 4 hold the range texts.
        titleLabel = cell(label("titleLabel"), 0, 0);
        titleLabel->setMaximumHeight(20);
        lacthesStartLabel = cell(label("lacthesStartLabel"), 0, 1);
        latchesEndLabel = cell(label("latchesEndLabel"), 0, 2);
        setRangLabel = cell(label("setRangLabel"), 0, 3);
        fixKeepRang = cell(label("fixKeepRang"), 0, 4);
        regMLabel = cell(label("regMLabel"), 1, 0);
        regMStartSpinBox = cell(spin("regMStartSpinBox"), 1, 1);
        regMEndSpinBox = cell(spin("regMEndSpinBox"), 1, 2);
        // Wrapping lets a long range text grow downwards instead of widening its column.
        mRangLabel = cell(label("mRangLabel", true), 1, 3);
        fixKeepRang_2 = cell(label("fixKeepRang_2", true), 1, 4);
        regSLabel = cell(label("regSLabel"), 2, 0);
        regSStartSpinBox = cell(spin("regSStartSpinBox"), 2, 1);
        regSEndSpinBox = cell(spin("regSEndSpinBox"), 2, 2);
        sRangLabel = cell(label("sRangLabel", true), 2, 3);
        fixKeepRang_3 = cell(label("fixKeepRang_3", true), 2, 4);
        regTLabel = cell(label("regTLabel"), 3, 0);
        regTLabel->setMaximumHeight(20);
        // The T row has labels where the other rows have spin boxes, so it offers nothing to edit.
        label_11 = cell(label("label_11"), 3, 1);
        label_12 = cell(label("label_12"), 3, 2);
        tRangLabel = cell(label("tRangLabel"), 3, 3);
        fixKeepRang_4 = cell(label("fixKeepRang_4", true), 3, 4);
        regC16Label = cell(label("regC16Label"), 4, 0);
        regC16StartSpinBox = cell(spin("regC16StartSpinBox"), 4, 1);
        regC16EndSpinBox = cell(spin("regC16EndSpinBox"), 4, 2);
        c16RangLabel = cell(label("c16RangLabel", true), 4, 3);
        regC32Label = cell(label("regC32Label"), 5, 0);
        regC32StartSpinBox = cell(spin("regC32StartSpinBox"), 5, 1);
        regC32EndSpinBox = cell(spin("regC32EndSpinBox"), 5, 2);
        c32RangLabel = cell(label("c32RangLabel", true), 5, 3);
        regDLabel = cell(label("regDLabel"), 6, 0);
        regDLabel->setMaximumHeight(20);
        regDStartSpinBox = cell(spin("regDStartSpinBox"), 6, 1);
        regDEndSpinBox = cell(spin("regDEndSpinBox"), 6, 2);
        dRangLabel = cell(label("dRangLabel", true), 6, 3);
        fixKeepRang_5 = cell(label("fixKeepRang_5", true), 6, 4);
        // Starts at 276, below groupBox_4, which ends at 6 + 261 = 267.
        horizontalLayoutWidget =
            placed(new QWidget(tab_2), "horizontalLayoutWidget", 10, 276, 401, 41);
        horizontalLayout_2 = new QHBoxLayout(horizontalLayoutWidget);
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
        defaultPushButton = button(horizontalLayoutWidget, "defaultPushButton");
        horizontalLayout_2->addWidget(defaultPushButton);
        // Added after the button here, so the button stays at the left.
        horizontalSpacer_2 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout_2->addItem(horizontalSpacer_2);
        tabWidget->addTab(tab_2, QString());

        tab_3 = named(new QWidget(), "tab_3");
        groupBox_5 = placed(new QGroupBox(tab_3), "groupBox_5", 30, 40, 361, 80);
        runInComboBox = placed(new QComboBox(groupBox_5), "runInComboBox", 30, 30, 101, 22);
        tabWidget->addTab(tab_3, QString());

        // gridLayout has no parent until addLayout hands it to the dialog's grid; tabWidget is
        // already a child of the dialog.
        gridLayout->addWidget(tabWidget, 0, 0);
        gridLayout_2->addLayout(gridLayout, 0, 0);

        // Has to follow the addTab calls: the tab captions are set through indexOf, which gives -1
        // for a page not yet added, and setTabText then does nothing.
        retranslateUi(SystemParameterDlg);
        // Counted from 0, so the latch page is in front. It is chosen before the slots are
        // connected by name, so none of those is called for this change.
        tabWidget->setCurrentIndex(1);
        // Finds the children by object name and connects slots of the form on_object_signal, so it
        // has to come after the widgets are created and named.
        QMetaObject::connectSlotsByName(SystemParameterDlg);
    }

    // Can run again after a language change, but it puts the placeholders back over the captions,
    // so the dialog has to set its own texts again afterwards. Items, values and ranges are not
    // touched.
    void retranslateUi(QDialog *SystemParameterDlg)
    {
        SystemParameterDlg->setWindowTitle(
            QCoreApplication::translate("SystemParameterDlg", "Dialog"));
        enterPushButton->setText(QCoreApplication::translate("SystemParameterDlg", "PushButton"));
        cancelPushButton->setText(QCoreApplication::translate("SystemParameterDlg", "PushButton"));
        groupBox->setTitle(QCoreApplication::translate("SystemParameterDlg", "GroupBox"));
        groupBox_2->setTitle(QCoreApplication::translate("SystemParameterDlg", "GroupBox"));
        chunkLabel->setText(QCoreApplication::translate("SystemParameterDlg", "TextLabel"));
        dotLabel->setText(QCoreApplication::translate("SystemParameterDlg", "TextLabel"));
        annLabel->setText(QString());
        groupBox_3->setTitle(QCoreApplication::translate("SystemParameterDlg", "GroupBox"));
        stepLabel->setText(QCoreApplication::translate("SystemParameterDlg", "TextLabel"));
        tabWidget->setTabText(tabWidget->indexOf(tab),
                              QCoreApplication::translate("SystemParameterDlg", "Tab 1"));
        groupBox_4->setTitle(QString());
        // The labels that share one placeholder. Of the T row only fixKeepRang_4 is among them;
        // the row's other cells get their own texts below.
        for (QLabel *l : {titleLabel, lacthesStartLabel, latchesEndLabel, setRangLabel, fixKeepRang,
                          mRangLabel, fixKeepRang_2, sRangLabel, fixKeepRang_3, fixKeepRang_4,
                          c16RangLabel, c32RangLabel, dRangLabel, fixKeepRang_5})
            l->setText(QCoreApplication::translate("SystemParameterDlg", "TextLabel"));
        regMLabel->setText(QCoreApplication::translate("SystemParameterDlg", "m"));
        regSLabel->setText(QCoreApplication::translate("SystemParameterDlg", "s"));
        regTLabel->setText(QCoreApplication::translate("SystemParameterDlg", "t"));
        label_11->setText(QCoreApplication::translate("SystemParameterDlg", "---"));
        label_12->setText(QCoreApplication::translate("SystemParameterDlg", "---"));
        tRangLabel->setText(QCoreApplication::translate("SystemParameterDlg", "---"));
        regC16Label->setText(QCoreApplication::translate("SystemParameterDlg", "c16"));
        regC32Label->setText(QCoreApplication::translate("SystemParameterDlg", "c32"));
        regDLabel->setText(QCoreApplication::translate("SystemParameterDlg", "d"));
        defaultPushButton->setText(QCoreApplication::translate("SystemParameterDlg", "PushButton"));
        tabWidget->setTabText(tabWidget->indexOf(tab_2),
                              QCoreApplication::translate("SystemParameterDlg", "Tab 2"));
        groupBox_5->setTitle(QCoreApplication::translate("SystemParameterDlg", "GroupBox"));
        // This text is not ASCII, and translate reads its source text as UTF-8, so the file has to
        // stay in that encoding.
        tabWidget->setTabText(tabWidget->indexOf(tab_3),
                              QCoreApplication::translate("SystemParameterDlg", "页"));
    }

private:
    // Returns the pointer in its own type, so that creating, naming and assigning to a member fit
    // in one expression without a cast.
    template <typename W>
    static W *named(W *w, const char *name)
    {
        w->setObjectName(QLatin1String(name));
        return w;
    }
    // The coordinates count from the parent given to the widget's constructor: capacityComboBox at
    // 20, 30 inside groupBox at 10, 17 appears at 30, 47 on the page.
    template <typename W>
    static W *placed(W *w, const char *name, int x, int y, int wd, int ht)
    {
        w->setGeometry(x, y, wd, ht);
        return named(w, name);
    }
    // Sets no position; the caller adds the button to a layout.
    static QPushButton *button(QWidget *parent, const char *name)
    {
        return named(new QPushButton(parent), name);
    }
    // Usable only after layoutWidget has been created, as is spin. Wrapping is off unless asked
    // for.
    QLabel *label(const char *name, bool wrap = false)
    {
        QLabel *l = named(new QLabel(layoutWidget), name);
        l->setWordWrap(wrap);
        return l;
    }
    QSpinBox *spin(const char *name) { return named(new QSpinBox(layoutWidget), name); }
    // Puts a widget into the latch grid and hands it back for the assignment; gridLayout_3 must
    // already exist.
    template <typename W>
    W *cell(W *w, int row, int column)
    {
        gridLayout_3->addWidget(w, row, column);
        return w;
    }
};

namespace Ui {
// Bears the name of the dialog class and is kept apart from it by the namespace. It adds nothing
// to its base; the dialog's header declares the base class ahead and so needs no include of this
// form.
class SystemParameterDlg : public Ui_SystemParameterDlg
{};
} // namespace Ui
