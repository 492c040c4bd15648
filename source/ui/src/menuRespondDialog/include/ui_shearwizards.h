/*
 * Builds the widgets of two fixed-geometry parameter dialogs and gives them their texts. In both
 * forms setupUi makes the rows through the shared makeRow, puts them in group boxes, copies each
 * row's spin box into an sp_ pointer, calls retranslateUi and finally connects slots by name. Rows
 * start without captions, so retranslateUi supplies them, and it can run again after a language
 * change. The form classes own nothing: the widgets belong to their Qt parents and go with the
 * dialog, so the pointers must not outlive it.
 */
#pragma once

// The forms of the two shear wizards, in the shape uic gives them.
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

namespace shearform {

// One labelled number box: label, box, unit (or a spacer), in a row widget of its own.
struct Row
{
    // Parent of the other three, and the only one the form has to add to a layout. Copying a Row
    // copies pointers to the same widgets.
    QWidget *widget = nullptr;
    QLabel *label = nullptr;
    QSpinBox *box = nullptr;
    // Null in a row made without a unit; retranslateUi tests it before writing the unit text.
    QLabel *unit = nullptr;
};

// Creates the widgets under parent; the caller still has to put the returned widget into a layout.
// stretch holds the shares of label, box and unit: {2, 1, 1} gives the label half of the width
// where minimum sizes allow. A missing entry counts as 0, and the third is not read when withUnit
// is false. leftColumn also turns on word wrap, which later decides whether retranslateUi reserves
// a minimum width for the caption.
inline Row makeRow(QWidget *parent, const char *boxName, int value, bool withUnit,
                   const QList<int> &stretch, bool leftColumn, bool topMargin)
{
    Row r;
    r.widget = new QWidget(parent);
    auto *h = new QHBoxLayout(r.widget);
    h->setSpacing(leftColumn ? 2 : 4);
    h->setContentsMargins(leftColumn ? 0 : 0, topMargin ? 9 : 0, leftColumn ? 9 : 0, 0);
    r.label = new QLabel(r.widget);
    r.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    r.label->setWordWrap(leftColumn);
    r.box = new QSpinBox(r.widget);
    // Automatic slots such as on_sp_Vmax_valueChanged are found by this name, so a renamed box no
    // longer reaches its slot.
    r.box->setObjectName(QLatin1String(boxName));
    // The range has to come before the value: a new QSpinBox ends at 99, so setValue(5000) ahead
    // of this line would leave 99. The 10000 given to sp_Z_10 lies exactly on the upper bound; a
    // larger default needs a wider range.
    r.box->setRange(0, 10000);
    r.box->setValue(value);
    h->addWidget(r.label, stretch.value(0));
    h->addWidget(r.box, stretch.value(1));
    if (withUnit) {
        r.unit = new QLabel(r.widget);
        h->addWidget(r.unit, stretch.value(2));
    } else {
        // The layout takes ownership of the spacer, so no pointer to it is kept.
        h->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    }
    return r;
}

} // namespace shearform

// The plain pointers have no initial value and may be read only after setupUi; the Row members
// start out null.
class Ui_chaseShearWizardDlg
{
public:
    QGroupBox *groupBox_2;
    QGroupBox *groupBox_3;
    QGroupBox *groupBox;
    QFrame *line;
    shearform::Row masterVel, z5, masterStartPos, masterSyncPos, z3;
    shearform::Row masterLength, cutLength, z9, z10, vmax, amax, jmax;
    shearform::Row startPos, syncPos, endPos, decStopPos, idlePos;
    // Each of these points to the same QSpinBox as the box member of the matching Row, so a value
    // set through one is seen through the other.
    QSpinBox *sp_MasterVel, *sp_Z_5, *sp_MasterStartPos, *sp_MasterSyncPos, *sp_Z_3;
    QSpinBox *sp_MasterLength, *sp_CutLength, *sp_Z_9, *sp_Z_10, *sp_Vmax, *sp_Amax, *sp_Jmax;
    QSpinBox *sp_StartPos, *sp_SyncPos, *sp_EndPos, *sp_DecStopPos, *sp_IdlePos;
    QPushButton *pb_Reset, *pb_OK, *pb_Fb;

    // Meant to run once per object: a second call would build a second set of widgets and redirect
    // the pointers to it. The steps depend on each other, since the sp_ pointers need the rows,
    // the focus loop needs the boxes and the texts need the labels.
    void setupUi(QDialog *dlg)
    {
        using shearform::makeRow;
        dlg->setObjectName(QStringLiteral("chaseShearWizardDlg"));
        dlg->setWindowModality(Qt::ApplicationModal);
        dlg->resize(1150, 910);
        // Shares of label, box and unit: 4:1:1 leaves the caption two thirds of the row, 2:1:1
        // half of it.
        const QList<int> s211{2, 1, 1}, s411{4, 1, 1};
        groupBox_2 = new QGroupBox(dlg);
        // dlg has no layout, so these are fixed pixels that do not follow a resize. The left
        // groups end at x 20 + 260 = 280, the dividing line stands at 300 and the key group starts
        // at 320.
        groupBox_2->setGeometry(20, 30, 260, 341);
        auto *v2 = new QVBoxLayout(groupBox_2);
        v2->setSpacing(10);
        masterVel = makeRow(groupBox_2, "sp_MasterVel", 30, true, s211, true, false);
        z5 = makeRow(groupBox_2, "sp_Z_5", 30, true, s211, true, false);
        masterStartPos = makeRow(groupBox_2, "sp_MasterStartPos", 0, true, s211, true, false);
        masterSyncPos = makeRow(groupBox_2, "sp_MasterSyncPos", 24, true, s211, true, false);
        // The top margin of 9 adds to the layout spacing of 10, which leaves 19 pixels below the
        // row above.
        z3 = makeRow(groupBox_2, "sp_Z_3", 5000, false, s211, true, true);
        // Reads the row widgets, so it has to follow the makeRow calls. The order of the list is
        // the order on screen, from top to bottom.
        for (const auto *r : {&masterVel, &z5, &masterStartPos, &masterSyncPos, &z3})
            v2->addWidget(r->widget);
        groupBox_3 = new QGroupBox(dlg);
        groupBox_3->setGeometry(20, 420, 260, 461);
        auto *v3 = new QVBoxLayout(groupBox_3);
        v3->setSpacing(10);
        masterLength = makeRow(groupBox_3, "sp_MasterLength", 400, true, s211, true, false);
        cutLength = makeRow(groupBox_3, "sp_CutLength", 300, true, s211, true, false);
        z9 = makeRow(groupBox_3, "sp_Z_9", 1, false, s211, true, false);
        z10 = makeRow(groupBox_3, "sp_Z_10", 10000, false, s211, true, true);
        vmax = makeRow(groupBox_3, "sp_Vmax", 60, true, s211, true, false);
        amax = makeRow(groupBox_3, "sp_Amax", 500, true, s211, true, false);
        jmax = makeRow(groupBox_3, "sp_Jmax", 6000, true, s211, true, false);
        for (const auto *r : {&masterLength, &cutLength, &z9, &z10, &vmax, &amax, &jmax})
            v3->addWidget(r->widget);
        groupBox = new QGroupBox(dlg);
        // Two rows of key values over the buttons; the curves start below y 140.
        groupBox->setGeometry(320, 10, 821, 128);
        auto *grid = new QGridLayout(groupBox);
        // These rows pass false for leftColumn, so their captions stay on one line. Each box
        // limits only itself to 0 to 10000; the form does not tie one position to another.
        startPos = makeRow(groupBox, "sp_StartPos", 0, true, s411, false, false);
        syncPos = makeRow(groupBox, "sp_SyncPos", 12, true, s411, false, false);
        endPos = makeRow(groupBox, "sp_EndPos", 108, true, s211, false, false);
        decStopPos = makeRow(groupBox, "sp_DecStopPos", 120, true, s211, false, false);
        idlePos = makeRow(groupBox, "sp_IdlePos", 3, true, s211, false, false);
        // Three a row: five captions with their boxes do not fit the width side by side.
        grid->setVerticalSpacing(4);
        int index = 0;
        for (const auto *r : {&startPos, &syncPos, &endPos, &decStopPos, &idlePos}) {
            // Indexes 0 to 2 fill row 0. Index 3 gives 3 / 3 = 1 and 3 % 3 = 0, so decStopPos
            // opens row 1 and idlePos follows in column 1. One more field would fit at row 1,
            // column 2; a seventh would land in row 2, which the buttons use.
            grid->addWidget(r->widget, index / 3, index % 3);
            ++index;
        }
        // Created without a parent; addLayout below hands it to the grid. The buttons are children
        // of groupBox from the start.
        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(0);
        buttons->setContentsMargins(9, 0, 9, 0);
        pb_Reset = new QPushButton(groupBox);
        pb_OK = new QPushButton(groupBox);
        pb_OK->setFocusPolicy(Qt::StrongFocus);
        pb_Fb = new QPushButton(groupBox);
        // 200 px apart where the texts leave the room, closer where a text needs it.
        buttons->addWidget(pb_Reset);
        buttons->addItem(new QSpacerItem(200, 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
        buttons->addWidget(pb_OK);
        buttons->addItem(new QSpacerItem(200, 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
        buttons->addWidget(pb_Fb);
        grid->addLayout(buttons, 2, 0, 1, 3);
        line = new QFrame(dlg);
        line->setGeometry(300, 0, 3, 910);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);

        // Taken once, after the rows exist. Code that makes a row again has to set its pointer
        // again too, or it keeps pointing to the earlier box.
        sp_MasterVel = masterVel.box, sp_Z_5 = z5.box, sp_MasterStartPos = masterStartPos.box;
        sp_MasterSyncPos = masterSyncPos.box, sp_Z_3 = z3.box;
        sp_MasterLength = masterLength.box, sp_CutLength = cutLength.box, sp_Z_9 = z9.box;
        sp_Z_10 = z10.box, sp_Vmax = vmax.box, sp_Amax = amax.box, sp_Jmax = jmax.box;
        sp_StartPos = startPos.box, sp_SyncPos = syncPos.box, sp_EndPos = endPos.box;
        sp_DecStopPos = decStopPos.box, sp_IdlePos = idlePos.box;
        // findChildren searches the whole tree, so it reaches the boxes nested in the groups, but
        // only those that exist by now. With ClickFocus, neither Tab nor the mouse wheel moves the
        // focus to a box.
        for (QSpinBox *b : dlg->findChildren<QSpinBox *>())
            b->setFocusPolicy(Qt::ClickFocus);
        retranslateUi(dlg);
        // The default values were set before this point, so they trigger none of the slots
        // connected here.
        QMetaObject::connectSlotsByName(dlg);
    }

    // Rewrites the texts from the translators installed at the time of the call and leaves the
    // numbers alone, so entered values survive a language change. It dereferences the widgets and
    // therefore needs setupUi first.
    void retranslateUi(QDialog *)
    {
        // The context must equal the one in the QT_TRANSLATE_NOOP entries: lupdate collects the
        // literals from the macro, and this lambda looks them up at run time. The units are not
        // marked; without an entry translate returns the source text, so "mm" stays "mm".
        auto tr = [](const char *text) {
            return QCoreApplication::translate("chaseShearWizardDlg", text);
        };
        groupBox_2->setTitle(
            QCoreApplication::translate("chaseShearWizardDlg", "Spindle param config"));
        groupBox_3->setTitle(
            QCoreApplication::translate("chaseShearWizardDlg", "Slave param config"));
        groupBox->setTitle(QCoreApplication::translate("chaseShearWizardDlg", "Key param config"));
        const struct
        {
            shearform::Row *row;
            // Also the lookup key, full-width colon included: changing one character here detaches
            // the existing translations.
            const char *label;
            // Null goes with a row made with withUnit false, and the two have to change together.
            // A text given for a row without a unit label is skipped.
            const char *unit;
        } texts[] = {
            {&masterVel, QT_TRANSLATE_NOOP("chaseShearWizardDlg", "Spindle speed："), "mm/s"},
            {&z5, QT_TRANSLATE_NOOP("chaseShearWizardDlg", "Spindle diameter："), "mm"},
            {&masterStartPos, QT_TRANSLATE_NOOP("chaseShearWizardDlg", "Spindle start pos："),
             "mm"},
            {&masterSyncPos, QT_TRANSLATE_NOOP("chaseShearWizardDlg", "Spindle sync pos："), "mm"},
            {&z3, QT_TRANSLATE_NOOP("chaseShearWizardDlg", "Spindle PLS per rev："), nullptr},
            {&masterLength,
             QT_TRANSLATE_NOOP("chaseShearWizardDlg", "Effective travel of tool holder axis："),
             "mm"},
            {&cutLength, QT_TRANSLATE_NOOP("chaseShearWizardDlg", "Cutting length："), "mm"},
            {&z9, QT_TRANSLATE_NOOP("chaseShearWizardDlg", "Compensation coefficient："), nullptr},
            {&z10, QT_TRANSLATE_NOOP("chaseShearWizardDlg", "Slave PLS per rev："), nullptr},
            {&vmax, QT_TRANSLATE_NOOP("chaseShearWizardDlg", "Max speed："), "mm/s"},
            {&amax, QT_TRANSLATE_NOOP("chaseShearWizardDlg", "Max acc："), "mm/s^2"},
            {&jmax, QT_TRANSLATE_NOOP("chaseShearWizardDlg", "Max jerk："), "mm/s^3"},
            {&startPos, QT_TRANSLATE_NOOP("chaseShearWizardDlg", "Slave wait pos："), "mm"},
            {&syncPos, QT_TRANSLATE_NOOP("chaseShearWizardDlg", "sync start pos："), "mm"},
            {&endPos, QT_TRANSLATE_NOOP("chaseShearWizardDlg", "sync end pos："), "mm"},
            {&decStopPos, QT_TRANSLATE_NOOP("chaseShearWizardDlg", "Slow stop pos："), "mm"},
            {&idlePos, QT_TRANSLATE_NOOP("chaseShearWizardDlg", "Stable len："), "mm"},
        };
        for (const auto &t : texts) {
            t.row->label->setText(tr(t.label));
            // A one-line caption keeps the width its text takes in this language (the
            // label's own hint comes out short for the full-width colon).
            if (!t.row->label->wordWrap())
                t.row->label->setMinimumWidth(
                    t.row->label->fontMetrics().horizontalAdvance(t.row->label->text()));
            if (t.row->unit)
                t.row->unit->setText(tr(t.unit));
        }
        pb_Reset->setText(QCoreApplication::translate("chaseShearWizardDlg", "Restore Defaults"));
        pb_OK->setText(QCoreApplication::translate("chaseShearWizardDlg", "Ok"));
        pb_Fb->setText(QCoreApplication::translate("chaseShearWizardDlg", "Auto Generate FB"));
    }
};

// Follows the same plan as the chase form, except that everything sits inside centralwidget and
// the focus policy is set widget by widget.
class Ui_flyingShearWizardDlg
{
public:
    QWidget *centralwidget;
    QGroupBox *groupBox_2;
    QGroupBox *groupBox_3;
    QGroupBox *groupBox;
    QFrame *line;
    shearform::Row vel, z5, z3, r, length, z, z9, z10, vmax, amax, jmax, start, end;
    QSpinBox *sp_Vel, *sp_Z_5, *sp_Z_3, *sp_R, *sp_length, *sp_Z, *sp_Z_9, *sp_Z_10;
    QSpinBox *sp_Vmax, *sp_Amax, *sp_Jmax, *sp_Start, *sp_End;
    QPushButton *pb_Reset, *pb_OK;

    void setupUi(QDialog *dlg)
    {
        using shearform::makeRow;
        dlg->setObjectName(QStringLiteral("flyingShearWizardDlg"));
        dlg->setWindowModality(Qt::ApplicationModal);
        dlg->resize(1150, 910);
        centralwidget = new QWidget(dlg);
        // Placed at 0, 0, so positions inside it equal dialog positions. Children are clipped at
        // its edge; the key group ends at 320 + 773 = 1093, within the width of 1113.
        centralwidget->setGeometry(0, 0, 1113, 900);
        // 4:2:2 and 2:1:1 give the same proportions: half for the label, a quarter each for box
        // and unit.
        const QList<int> s422{4, 2, 2}, s211{2, 1, 1};
        groupBox_2 = new QGroupBox(centralwidget);
        groupBox_2->setGeometry(20, 30, 260, 211);
        auto *v2 = new QVBoxLayout(groupBox_2);
        v2->setSpacing(10);
        vel = makeRow(groupBox_2, "sp_Vel", 50, true, s422, true, false);
        z5 = makeRow(groupBox_2, "sp_Z_5", 30, true, s422, true, false);
        z3 = makeRow(groupBox_2, "sp_Z_3", 5000, false, s422, true, true);
        for (const auto *row : {&vel, &z5, &z3})
            v2->addWidget(row->widget);
        groupBox_3 = new QGroupBox(centralwidget);
        groupBox_3->setGeometry(20, 300, 260, 521);
        auto *v3 = new QVBoxLayout(groupBox_3);
        v3->setSpacing(10);
        r = makeRow(groupBox_3, "sp_R", 80, true, s422, true, false);
        length = makeRow(groupBox_3, "sp_length", 50, true, s422, true, false);
        z = makeRow(groupBox_3, "sp_Z", 40, false, s422, true, false);
        z9 = makeRow(groupBox_3, "sp_Z_9", 1, false, s422, true, false);
        z10 = makeRow(groupBox_3, "sp_Z_10", 10000, false, s422, true, true);
        vmax = makeRow(groupBox_3, "sp_Vmax", 700, true, s422, true, false);
        amax = makeRow(groupBox_3, "sp_Amax", 150, true, s422, true, false);
        jmax = makeRow(groupBox_3, "sp_Jmax", 50, true, s422, true, false);
        for (const auto *row : {&r, &length, &z, &z9, &z10, &vmax, &amax, &jmax})
            v3->addWidget(row->widget);
        groupBox = new QGroupBox(centralwidget);
        groupBox->setGeometry(320, 10, 773, 80);
        auto *h = new QHBoxLayout(groupBox);
        start = makeRow(groupBox, "sp_Start", 17, true, s211, false, false);
        end = makeRow(groupBox, "sp_End", 32, true, s211, false, false);
        pb_Reset = new QPushButton(groupBox);
        pb_OK = new QPushButton(groupBox);
        // Stretches 2, 2, 1 and 1 add up to 6, so each row gets about a third of the width and
        // each button a sixth, as far as the captions' minimum widths allow.
        h->addWidget(start.widget, 2);
        h->addWidget(end.widget, 2);
        h->addWidget(pb_Reset, 1);
        h->addWidget(pb_OK, 1);
        line = new QFrame(centralwidget);
        line->setGeometry(300, 0, 3, 900);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        sp_Vel = vel.box, sp_Z_5 = z5.box, sp_Z_3 = z3.box, sp_R = r.box;
        sp_length = length.box, sp_Z = z.box, sp_Z_9 = z9.box, sp_Z_10 = z10.box;
        sp_Vmax = vmax.box, sp_Amax = amax.box, sp_Jmax = jmax.box;
        sp_Start = start.box, sp_End = end.box;
        // Only these three are changed; the left column's boxes and pb_OK keep their default
        // policies.
        sp_Start->setFocusPolicy(Qt::ClickFocus);
        sp_End->setFocusPolicy(Qt::ClickFocus);
        pb_Reset->setFocusPolicy(Qt::ClickFocus);
        retranslateUi(dlg);
        QMetaObject::connectSlotsByName(dlg);
    }

    void retranslateUi(QDialog *)
    {
        // Several captions are the same as in the chase form, but this context is separate, so
        // each needs its own translation here.
        auto tr = [](const char *text) {
            return QCoreApplication::translate("flyingShearWizardDlg", text);
        };
        groupBox_2->setTitle(
            QCoreApplication::translate("flyingShearWizardDlg", "Spindle param config"));
        groupBox_3->setTitle(
            QCoreApplication::translate("flyingShearWizardDlg", "Slave param config"));
        groupBox->setTitle(QCoreApplication::translate("flyingShearWizardDlg", "Key param config"));
        const struct
        {
            shearform::Row *row;
            const char *label;
            const char *unit;
        } texts[] = {
            {&vel, QT_TRANSLATE_NOOP("flyingShearWizardDlg", "Spindle speed："), "mm/s"},
            {&z5, QT_TRANSLATE_NOOP("flyingShearWizardDlg", "Spindle diameter："), "mm"},
            {&z3, QT_TRANSLATE_NOOP("flyingShearWizardDlg", "Spindle PLS per rev："), nullptr},
            {&r, QT_TRANSLATE_NOOP("flyingShearWizardDlg", "Effective diameter of cutter shaft："),
             "mm"},
            {&length, QT_TRANSLATE_NOOP("flyingShearWizardDlg", "Cutting length："), "mm"},
            {&z, QT_TRANSLATE_NOOP("flyingShearWizardDlg", "Steepness coefficient："), nullptr},
            {&z9, QT_TRANSLATE_NOOP("flyingShearWizardDlg", "Compensation coefficient："), nullptr},
            {&z10, QT_TRANSLATE_NOOP("flyingShearWizardDlg", "Slave PLS per rev："), nullptr},
            {&vmax, QT_TRANSLATE_NOOP("flyingShearWizardDlg", "Max speed："), "mm/s"},
            {&amax, QT_TRANSLATE_NOOP("flyingShearWizardDlg", "Max acc："), "mm/s^2"},
            {&jmax, QT_TRANSLATE_NOOP("flyingShearWizardDlg", "Max jerk："), "mm/s^3"},
            {&start, QT_TRANSLATE_NOOP("flyingShearWizardDlg", "sync start pos："), "mm"},
            {&end, QT_TRANSLATE_NOOP("flyingShearWizardDlg", "sync end pos："), "mm"},
        };
        // The left column's labels wrap, so only start and end get a minimum width. It is measured
        // after setText and replaced on every call, so a shorter language gives the space back.
        for (const auto &t : texts) {
            t.row->label->setText(tr(t.label));
            // A one-line caption keeps the width its text takes in this language.
            if (!t.row->label->wordWrap())
                t.row->label->setMinimumWidth(
                    t.row->label->fontMetrics().horizontalAdvance(t.row->label->text()));
            if (t.row->unit)
                t.row->unit->setText(tr(t.unit));
        }
        pb_Reset->setText(QCoreApplication::translate("flyingShearWizardDlg", "Restore Defaults"));
        pb_OK->setText(QCoreApplication::translate("flyingShearWizardDlg", "Ok"));
    }
};
