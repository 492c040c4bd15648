// The chase and flying shear wizards: their profiles with the defaults, the warnings, the
// zero values refused with a message, Restore Defaults and Auto Generate FB.
#include "scriptedinteraction.h"
#include "shearwizarddlgs.h"
#include "testregistry.h"
#include "textfit.h"
#include "translationscope.h"
#include "ui_shearwizards.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// The largest magnitude, whatever its sign; an empty curve gives 0.
double maxAbs(const QVector<double> &v)
{
    double m = 0;
    for (double x : v)
        m = std::max(m, std::abs(x));
    return m;
}

// Catches the infinities and NaNs a division by zero would leave in a curve. An empty curve
// passes, so it says nothing about the number of samples.
bool allFinite(const QVector<double> &v)
{
    return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

// The text column of chaseWarnings_data indexes this array, so the order matters: 0 cut longer
// than the master travel, 1 slave displacement, 2 slave speed, 3 slave acceleration. The texts are
// compared with the dialog's messages character for character.
const QString kChaseTexts[] = {QStringLiteral("剪切长度大于主轴长度，请修改剪切长度!!!"),
                               QStringLiteral("从轴位移存在越界，请修改从轴配置!!!"),
                               QStringLiteral("从轴速度存在越界，请修改从轴配置!!!"),
                               QStringLiteral("从轴加速度存在越界，请修改从轴配置!!!")};

} // namespace

// The tests drive the dialogs through form(), which exposes the boxes and buttons, and read the
// computed curves back from the dialog. Editing a box does not recompute anything; the curves are
// built in the constructor and again on an accepted Ok.
class TestShearWizards : public QObject
{
    Q_OBJECT
private slots:
    void chaseDefaults()
    {
        // Created before the dialog, so that a message raised during construction would be
        // recorded too.
        tvtest::ScriptedInteraction ui;
        chaseShearWizardDlg d(nullptr);
        QVERIFY(ui.shown().isEmpty());
        QCOMPARE(d.windowTitle(), QStringLiteral("Chase Shear Wizard"));
        QCOMPARE(d.positions().size(), 1999);
        QCOMPARE(d.velocities().size(), 1999);
        QCOMPARE(d.accelerations().size(), 1999);
        // The peak equals the default spindle speed of 30, and the return stroke runs at the same
        // speed with the sign reversed.
        QCOMPARE(*std::max_element(d.velocities().begin(), d.velocities().end()), 30.0);
        QCOMPARE(*std::min_element(d.velocities().begin(), d.velocities().end()), -30.0);
        QCOMPARE(maxAbs(d.accelerations()), 37.5);
        // The times are compared as text with one decimal, so rounding noise in the computed
        // values does not matter.
        const QVector<double> t = d.phaseTimes();
        QStringList labels;
        for (double x : t)
            labels << QString::number(x, 'f', 1);
        QCOMPARE(labels, (QStringList{"0.8", "4.0", "4.8", "4.9"}));
        // Ok with the unchanged boxes gives the same curves, without a warning.
        const QVector<double> before = d.positions();
        QTest::mouseClick(d.form()->pb_OK, Qt::LeftButton);
        QVERIFY(ui.shown().isEmpty());
        QCOMPARE(d.positions(), before);
    }

    // The warning is that of the last step that broke a limit.
    void chaseWarnings_data()
    {
        // A text of -1 means that no message may appear, and samples of -1 means that the number
        // of samples is not checked.
        QTest::addColumn<int>("cut");
        QTest::addColumn<int>("travel");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("amax");
        QTest::addColumn<int>("text");
        QTest::addColumn<int>("samples");
        // The sample count follows the cut length, not the travel: at speed 30 a cut of 500 gives
        // 3333 samples with a travel of 400 or 500, while the default cut of 300 gives 1999.
        QTest::newRow("cut beyond the travel") << 500 << 400 << 30 << 500 << 0 << 3333;
        // 90 is above the default speed limit of 60. The next row keeps the speed at 40, below
        // that limit, and lowers the acceleration limit to 50 instead.
        QTest::newRow("speed 90") << 300 << 400 << 90 << 500 << 2 << -1;
        QTest::newRow("acceleration") << 300 << 400 << 40 << 50 << 3 << -1;
        QTest::newRow("longer travel, no warning") << 500 << 500 << 30 << 500 << -1 << 3333;
    }
    void chaseWarnings()
    {
        QFETCH(int, cut);
        QFETCH(int, travel);
        QFETCH(int, speed);
        QFETCH(int, amax);
        QFETCH(int, text);
        QFETCH(int, samples);
        chaseShearWizardDlg d(nullptr);
        d.form()->sp_CutLength->setValue(cut);
        d.form()->sp_MasterLength->setValue(travel);
        d.form()->sp_MasterVel->setValue(speed);
        d.form()->sp_Amax->setValue(amax);
        // Created only after the boxes are set, so the recorded messages are those of the Ok click
        // alone.
        tvtest::ScriptedInteraction ui;
        QTest::mouseClick(d.form()->pb_OK, Qt::LeftButton);
        if (text < 0) {
            QVERIFY(ui.messageTexts().isEmpty());
        } else {
            // Comparing the whole list also requires that there is exactly one message, even when
            // several limits are broken.
            QCOMPARE(ui.messageTexts(), QStringList{kChaseTexts[text]});
            QCOMPARE(ui.shown().first().title, QStringLiteral("警告"));
        }
        if (samples >= 0)
            QCOMPARE(d.positions().size(), samples);
    }

    // Values the profile divides by are refused with a message; curves and stored values
    // stay those of the last accepted Ok.
    void chaseZeroValues_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("name");
        QTest::newRow("S1") << "sp_SyncPos" << 0 << "sync start pos";
        // Here it is a distance that becomes zero: the spindle sync position equals the spindle
        // start position, which is 0 by default.
        QTest::newRow("M1 = M0") << "sp_MasterSyncPos" << 0 << "Spindle sync pos";
        // Again a difference, not a zero in the box: 108 is also the default end position, so no
        // distance is left for slowing down.
        QTest::newRow("Q") << "sp_DecStopPos" << 108 << "Slow stop pos";
        QTest::newRow("V") << "sp_MasterVel" << 0 << "Spindle speed";
        QTest::newRow("Vmax") << "sp_Vmax" << 0 << "Max speed";
        QTest::newRow("Amax") << "sp_Amax" << 0 << "Max acc";
        QTest::newRow("cut length") << "sp_CutLength" << 0 << "Cutting length";
    }
    void chaseZeroValues()
    {
        QFETCH(QString, box);
        QFETCH(int, value);
        QFETCH(QString, name);
        chaseShearWizardDlg d(nullptr);
        // The dialog is never shown in this test, so it gets a size by hand for the grab at the
        // end.
        d.resize(1150, 910);
        const QVector<double> before = d.velocities();
        // The box is found by its object name, so the names in the data rows must match those set
        // in the form.
        d.findChild<QSpinBox *>(box)->setValue(value);
        tvtest::ScriptedInteraction ui;
        QTest::mouseClick(d.form()->pb_OK, Qt::LeftButton);
        QCOMPARE(ui.messageTexts(), QStringList{name + " must not be 0."});
        // A refused Ok must leave the old curve untouched, not clear it or fill it partly.
        QCOMPARE(d.velocities(), before);
        QVERIFY(allFinite(d.positions()) && allFinite(d.accelerations()));
        // The chart still draws with the zero limit boxes.
        QVERIFY(!d.grab().isNull());
    }

    // The key parameter row of the chase wizard shows every caption and value whole.
    void chaseKeyRowShowsTexts()
    {
        chaseShearWizardDlg d(nullptr);
        d.resize(1150, 910);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        Ui_chaseShearWizardDlg &f = *d.form();
        // Saves a picture of the row next to the test program, to look at when a check fails. A
        // failed save fails the test as well.
        QVERIFY(f.groupBox->grab().save(
            QDir(QCoreApplication::applicationDirPath()).filePath("chase-key-params.png")));
        for (const shearform::Row *r :
             {&f.startPos, &f.syncPos, &f.endPos, &f.decStopPos, &f.idlePos}) {
            const QString what = r->label->text();
            const QRect room = r->label->contentsRect();
            const QFontMetrics fm = r->label->fontMetrics();
            // A label clips its text silently, so the width of the caption is measured in the
            // label's own font against the room inside it.
            QVERIFY2(room.width() >= fm.horizontalAdvance(what), qPrintable(what));
            QVERIFY2(room.height() >= fm.height(), qPrintable(what));
            QVERIFY2(r->box->width() >= r->box->minimumSizeHint().width(), qPrintable(what));
            // Not every row has a unit label; those without one skip this check.
            if (r->unit)
                QVERIFY2(r->unit->width() >= r->unit->sizeHint().width(), qPrintable(what));
            // Both sides are x positions inside the group box, so a row that runs out past its
            // right edge is caught even if its own parts are wide enough.
            QVERIFY2(r->widget->geometry().right() <= f.groupBox->contentsRect().right(),
                     qPrintable(what));
        }
    }

    void chaseRestoreAndGenerate()
    {
        chaseShearWizardDlg d(nullptr);
        Ui_chaseShearWizardDlg &f = *d.form();
        QList<QSpinBox *> boxes = d.findChildren<QSpinBox *>();
        // Twelve boxes with a default and five without. The rest of the test accounts for both
        // groups, so a new box has to be added to one of them.
        QCOMPARE(boxes.size(), 17);
        // A fresh dialog: nothing changes, no box signals.
        QList<QSignalSpy *> spies;
        for (QSpinBox *b : boxes)
            spies << new QSignalSpy(b, qOverload<int>(&QSpinBox::valueChanged));
        // QSpinBox signals only when its value really changes, so restoring defaults that are
        // already in place must leave every spy at 0.
        QTest::mouseClick(f.pb_Reset, Qt::LeftButton);
        for (QSignalSpy *s : spies)
            QCOMPARE(s->count(), 0);
        qDeleteAll(spies);
        // 7 is none of the twelve defaults, so each of those boxes has to move when they are
        // restored.
        for (QSpinBox *b : boxes)
            b->setValue(7);
        const QVector<double> before = d.positions();
        QTest::mouseClick(f.pb_Reset, Qt::LeftButton);
        const QList<QPair<QSpinBox *, int>> defaults{
            {f.sp_CutLength, 300},    {f.sp_MasterVel, 30},   {f.sp_MasterStartPos, 0},
            {f.sp_MasterSyncPos, 24}, {f.sp_StartPos, 0},     {f.sp_SyncPos, 12},
            {f.sp_EndPos, 108},       {f.sp_DecStopPos, 120}, {f.sp_IdlePos, 3},
            {f.sp_Vmax, 60},          {f.sp_Amax, 500},       {f.sp_Jmax, 6000}};
        for (const auto &dv : defaults)
            QCOMPARE(dv.first->value(), dv.second);
        // Restore Defaults leaves these five alone, and they keep the 7 set above.
        for (QSpinBox *b : {f.sp_MasterLength, f.sp_Z_9, f.sp_Z_10, f.sp_Z_5, f.sp_Z_3})
            QCOMPARE(b->value(), 7);
        QCOMPARE(d.positions(), before); // nothing recomputed

        QSignalSpy generate(&d, &chaseShearWizardDlg::insterIns);
        QTest::mouseClick(f.pb_Fb, Qt::LeftButton);
        // The second click shows that the button stays usable and emits once per click.
        QTest::mouseClick(f.pb_Fb, Qt::LeftButton);
        QCOMPARE(generate.count(), 2);
        QCOMPARE(f.sp_CutLength->value(), 300);
    }

    void flyingDefaults()
    {
        tvtest::ScriptedInteraction ui;
        flyingShearWizardDlg d(nullptr);
        QVERIFY(ui.shown().isEmpty());
        QCOMPARE(d.windowTitle(), QStringLiteral("Flying Shear Wizard"));
        QCOMPARE(d.masterPositions().size(), 501);
        QCOMPARE(d.masterPositions().first(), 0.0);
        // The end of the grid is a computed value and needs a small tolerance, while the first
        // point must be 0 exactly.
        QVERIFY(std::abs(d.masterPositions().last() - 150) < 1e-6);
        QCOMPARE(d.speeds().size(), 501);
        const auto [lo, hi] = std::minmax_element(d.speeds().begin(), d.speeds().end());
        QVERIFY2(std::abs(*lo - 53.2) < 0.1, qPrintable(QString::number(*lo)));
        // The defaults stay just inside their limits: a speed of 696.65 against 700, an
        // acceleration of 129.3 against 150 and a jerk of 39.8 against 50. This is why no warning
        // appears here, and why modest changes in the next test bring one.
        QVERIFY2(std::abs(*hi - 696.65) < 0.1, qPrintable(QString::number(*hi)));
        QVERIFY(std::abs(maxAbs(d.accelerations()) - 129.3) < 0.1);
        QVERIFY(std::abs(maxAbs(d.jerks()) - 39.8) < 0.1);
    }

    void flyingWarningsAndZeros_data()
    {
        // An empty message means that none may appear, and "?" leaves the messages unchecked. The
        // points column is compared in every row.
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("points");
        const QString limits = QStringLiteral("速度/加速度/加加速度存在越界问题,请重新调试!!!");
        // Sets the speed to its own default, so this is an Ok with nothing changed.
        QTest::newRow("defaults") << "sp_Vel" << 50 << QString() << 501;
        QTest::newRow("start 0") << "sp_Start" << 0 << limits << 501;
        QTest::newRow("speed 60") << "sp_Vel" << 60 << limits << 501;
        // A shorter cut turns the cutter faster: the limits may break, the grid is shorter.
        QTest::newRow("length 30") << "sp_length" << 30 << "?" << 500;
        // A refused value keeps the 501 points computed when the dialog was built, whereas the
        // accepted length of 30 above gives a new grid of 500.
        QTest::newRow("length 0") << "sp_length" << 0 << "Cutting length must not be 0." << 501;
        QTest::newRow("diameter 0")
            << "sp_R" << 0 << "Effective diameter of cutter shaft must not be 0." << 501;
        QTest::newRow("speed 0") << "sp_Vel" << 0 << "Spindle speed must not be 0." << 501;
    }
    void flyingWarningsAndZeros()
    {
        QFETCH(QString, box);
        QFETCH(int, value);
        QFETCH(QString, message);
        QFETCH(int, points);
        flyingShearWizardDlg d(nullptr);
        d.findChild<QSpinBox *>(box)->setValue(value);
        tvtest::ScriptedInteraction ui;
        QTest::mouseClick(d.form()->pb_OK, Qt::LeftButton);
        if (message != QLatin1String("?"))
            QCOMPARE(ui.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(d.masterPositions().size(), points);
        // Holds for refused and accepted values alike: neither path may leave an infinite or
        // undefined sample behind.
        QVERIFY(allFinite(d.speeds()) && allFinite(d.jerks()));
    }

    void flyingRestore()
    {
        flyingShearWizardDlg d(nullptr);
        Ui_flyingShearWizardDlg &f = *d.form();
        // 9 is none of the defaults below, so each of the nine boxes must change on Restore
        // Defaults. The four Z boxes checked last have to keep it.
        for (QSpinBox *b : d.findChildren<QSpinBox *>())
            b->setValue(9);
        QTest::mouseClick(f.pb_Reset, Qt::LeftButton);
        const QList<QPair<QSpinBox *, int>> defaults{
            {f.sp_length, 50}, {f.sp_Vel, 50},   {f.sp_Start, 17}, {f.sp_End, 32}, {f.sp_R, 80},
            {f.sp_Z, 40},      {f.sp_Vmax, 700}, {f.sp_Amax, 150}, {f.sp_Jmax, 50}};
        for (const auto &dv : defaults)
            QCOMPARE(dv.first->value(), dv.second);
        for (QSpinBox *b : {f.sp_Z_5, f.sp_Z_3, f.sp_Z_9, f.sp_Z_10})
            QCOMPARE(b->value(), 9);
    }

    // Every caption, unit, title and button of both wizards shows whole in either language.
    void textsFit_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("chase");
        for (int language : {0, 1})
            for (bool chase : {true, false})
                QTest::addRow("%s %s", language ? "zh" : "en", chase ? "chase" : "flying")
                    << language << chase;
    }
    void textsFit()
    {
        QFETCH(int, language);
        QFETCH(bool, chase);
        // Installed before either dialog is built, so that their captions are translated during
        // construction.
        tvtest::TranslationScope translation(language);
        QVERIFY(translation.loaded());
        tvtest::ScriptedInteraction ui;
        std::unique_ptr<QDialog> d;
        if (chase)
            d = std::make_unique<chaseShearWizardDlg>(nullptr);
        else
            d = std::make_unique<flyingShearWizardDlg>(nullptr);
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        // The dialog must be exposed by now, since its widgets get their final sizes from the
        // layout when it is shown.
        const QStringList problems = tvtest::textfit::problemsIn(d.get());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

TV_TEST_CLASS(TestShearWizards)
#include "tst_shearwizards.moc"
