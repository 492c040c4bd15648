// The PID wizard on the shipped catalogues: rows by mode, the exclusive output alarm and
// limits, relabelling, the contact device ranges, and the instruction list it builds.
#include "modelfixture.h"
#include "pidconfiguredlg.h"
#include "plc.h"
#include "registerofplc.h"
#include "testregistry.h"
#include "textfit.h"
#include "translationscope.h"

#include <QApplication>
#include <QComboBox>
#include <QLayout>
#include <QScreen>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <climits>
#include <memory>

using Lines = QList<QStringList>;
// Lets QTest hold a whole instruction list in one data column, as addColumn<Lines> and
// QFETCH(Lines, ...) need. Each inner list is one instruction: its code first, then its operands.
Q_DECLARE_METATYPE(Lines)

namespace {

// Reads the caption from column 0. The row must have an item there, because the pointer is used
// without a check.
QString label(const PIDConfigureDlg &d, int row)
{
    return d.parameterTable()->item(row, 0)->text();
}

// A mode hides rows and never renumbers them, so an index names the same row in every test here:
// row 18 is the output upper limit in a fresh dialog and in location mode alike.
QList<int> shownRows(const PIDConfigureDlg &d)
{
    QList<int> rows;
    for (int r = 0; r < d.parameterTable()->rowCount(); ++r)
        if (!d.parameterTable()->isRowHidden(r))
            rows << r;
    return rows;
}

// The wizard as the menu opens it, shown on its screen; null if it never shows.
std::unique_ptr<PIDConfigureDlg> shownDialog()
{
    // The title is translated at this point, so a test that wants another language has to set up
    // its TranslationScope before calling this.
    auto d = std::make_unique<PIDConfigureDlg>(QCoreApplication::translate("QObject", "PID config"),
                                               nullptr);
    d->show();
    if (!QTest::qWaitForWindowExposed(d.get()))
        return nullptr;
    return d;
}

// Chooses the mode as a user does, on its indicator: a choice stretched over its cell has
// room beside its text.
bool chooseMode(PIDConfigureDlg &d, int mode)
{
    // Row 6 of the table holds the mode choices: 0 is the mode a fresh dialog starts in, 1
    // location, 2 temperature. The returned state tells the caller whether the click really landed
    // on the choice.
    QRadioButton *choice = d.radio(6, mode);
    QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(5, choice->height() / 2));
    return choice->isChecked();
}

// Lists the disabled rows by index, whether hidden or not. A disabled row whose value box is still
// enabled adds its negative as well: row 14 would give 14, -14, which matches no expected list of
// plain row numbers, so one comparison checks both the row state and its box.
QList<int> greyRows(const PIDConfigureDlg &d)
{
    QList<int> rows;
    for (int r = 0; r < d.parameterTable()->rowCount(); ++r)
        if (!d.isRowEnabled(r)) {
            rows << r;
            if (d.valueBox(r)->isEnabled())
                rows << -r; // a grey row whose box still takes input
        }
    return rows;
}

// With no position given, QTest clicks the centre of the widget. That serves the dialogs that are
// never shown; chooseMode aims at the indicator instead, since it works on a laid-out dialog.
void click(QAbstractButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

// Finds the button by its English caption, so it only works while no translation is loaded. If no
// button matches, the list is still fetched, which is why instructionLists also checks result()
// for Accepted.
Lines confirm(PIDConfigureDlg &d)
{
    for (QPushButton *b : d.findChildren<QPushButton *>())
        if (b->text() == QLatin1String("Confirm"))
            click(b);
    Lines list;
    d.getInstructionList(list);
    return list;
}

int highestD()
{
    // The start values form an empty range. Should registerRange leave them alone, -1 comes back
    // and the dMax > 1000 check in ranges() stops the test.
    int lo = INT_MAX, hi = -1;
    specificPLC::instance()->registerRange("D", lo, hi);
    return hi;
}

} // namespace

// Each test builds its own dialog against the model loaded by init, so no choice carries over from
// one test to the next. Rows and choices are addressed by number: radio(row, choice), where choice
// 1 of rows 2, 3 and 5 switches the input alarm, the output alarm and the output limits on.
class TestPidConfigureDlg : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function and every data row. If the model fails to load, QTest skips
    // the body of that test, so the dialog is never built without register ranges.
    void init() { QVERIFY2(tvtest::loadShippedModel("RZ30"), "shipped workbooks not built in"); }
    void cleanup() { tvtest::unloadModel(); }

    void freshDialog()
    {
        PIDConfigureDlg d("PID config", nullptr);
        QCOMPARE(d.windowTitle(), QStringLiteral("PID config"));
        // The missing rows 9, 11, 13, 20 and 21 belong to location mode, as modes() shows. They
        // are hidden here but not grey, so hiding and disabling are separate states.
        QCOMPARE(shownRows(d),
                 (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 15, 16, 17, 18, 19}));
        QCOMPARE(greyRows(d), (QList<int>{14, 15, 16, 17, 18, 19}));
        // Addresses are the block start plus a fixed offset per row: D202 + 22 = D224 for row 16.
        // Rows 16 and 18 share D224, and rows 17 and 19 share D225, so the output alarm and the
        // output limits cannot both be in use.
        const QList<QPair<int, QString>> labels{{0, "Sampling time (D202)"},
                                                {1, "Action direction (D203)"},
                                                {7, "Input filter constant (D204)"},
                                                {8, "Proportional gain (D205)"},
                                                {10, "Integral time (D206)"},
                                                {12, "Differential time (D208)"},
                                                {14, "Input change (side) alarm (D222)"},
                                                {15, "Input change (side reduction) alarm (D223)"},
                                                {16, "Output change (side) alarm (D224)"},
                                                {17, "Output change (side reduction) alarm (D225)"},
                                                {18, "Output upper limit setting value (D224)"},
                                                {19, "Output lower limit setting value (D225)"}};
        for (const auto &l : labels)
            QCOMPARE(label(d, l.first), l.second);
        QCOMPARE(d.parameterTable()->item(10, 2)->text(),
                 QStringLiteral("0~32767[*100ms], 0 = No integral"));
        QCOMPARE(d.triggerDeviceBox()->count(), 7);
        QCOMPARE(d.triggerDeviceBox()->itemText(0), QStringLiteral("X"));

        // Cancel leaves the list empty.
        for (QPushButton *b : d.findChildren<QPushButton *>())
            if (b->text() == QLatin1String("Cancel"))
                click(b);
        // The list starts with an entry so that the check proves getInstructionList clears its
        // argument, not merely that it adds nothing after Cancel.
        Lines list{{"stale"}};
        d.getInstructionList(list);
        QVERIFY(list.isEmpty());
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    // The output change alarm and the output limits exclude each other.
    void outputAlarmAndLimitsExclusive()
    {
        PIDConfigureDlg d("PID config", nullptr);
        // Making the output change alarm valid frees its two value rows, 16 and 17. The limit rows
        // 18 and 19 stay grey, and the limit choice in row 5 stays on invalid.
        click(d.radio(3, 1));
        QCOMPARE(greyRows(d), (QList<int>{14, 15, 18, 19}));
        QVERIFY(d.radio(5, 0)->isChecked());
        // Switching the limits on must take the alarm back by itself: rows 18 and 19 open, 16 and
        // 17 close, and row 3 returns to choice 0 without a click.
        click(d.radio(5, 1));
        QCOMPARE(greyRows(d), (QList<int>{14, 15, 16, 17}));
        QVERIFY(d.radio(3, 0)->isChecked());
        // The input change alarm has registers of its own, so it opens rows 14 and 15 without
        // disturbing the limits chosen just before.
        click(d.radio(2, 1));
        QCOMPARE(greyRows(d), (QList<int>{16, 17}));
        // Clicking the checked mode again makes every alarm and limit invalid.
        click(d.radio(6, 0));
        QCOMPARE(greyRows(d), (QList<int>{14, 15, 16, 17, 18, 19}));
        QVERIFY(d.radio(2, 0)->isChecked() && d.radio(3, 0)->isChecked() &&
                d.radio(5, 0)->isChecked());
    }

    void modes()
    {
        PIDConfigureDlg d("PID config", nullptr);
        // The alarm is switched on first so that the change of mode has something to undo.
        // Location mode offers neither change alarm, and row 3 must fall back to invalid, not stay
        // on while disabled.
        click(d.radio(3, 1));
        click(d.radio(6, 1)); // location
        QCOMPARE(shownRows(d), (QList<int>{0, 1, 2, 3, 4, 5, 6, 8, 9, 11, 13, 18, 19, 20, 21}));
        QVERIFY(d.radio(3, 0)->isChecked());
        for (int c = 0; c < 2; ++c)
            QVERIFY(!d.radio(2, c)->isEnabled() && !d.radio(3, c)->isEnabled());
        QVERIFY(d.radio(5, 1)->isEnabled());
        // The offsets belong to the mode, not to the row. Without the input filter row the
        // proportional gain moves down from D205 to D204, and the limits follow at +6 and +7
        // instead of +22 and +23.
        QCOMPARE(label(d, 8), QStringLiteral("Proportional gain (D204)"));
        QCOMPARE(label(d, 9), QStringLiteral("Integral gain (D205)"));
        QCOMPARE(label(d, 11), QStringLiteral("Differential gain (D206)"));
        QCOMPARE(label(d, 13), QStringLiteral("Bias dead zone (D207)"));
        QCOMPARE(label(d, 18), QStringLiteral("Output upper limit setting value (D208)"));
        QCOMPARE(label(d, 21), QStringLiteral("Integral lower limit (D211)"));

        // Reached from location mode, not from a fresh dialog, so this also checks that the rows
        // and addresses of the previous mode are replaced. The differential time sits at +5 here,
        // against +6 (D208) in a fresh dialog.
        click(d.radio(6, 2)); // temperature
        QCOMPARE(shownRows(d), (QList<int>{0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 18, 19}));
        QCOMPARE(label(d, 12), QStringLiteral("Differential time (D207)"));
        QCOMPARE(d.parameterTable()->item(12, 2)->text(),
                 QStringLiteral("0~32767[%], 0 = Undifferentiated"));

        // Moving the block start relabels the rows at once, keeping the offsets of the current
        // mode: row 0 is 1000 + 0 and row 19 is 1000 + 7.
        d.configureBox()->setValue(1000);
        QCOMPARE(label(d, 0), QStringLiteral("Sampling time (D1000)"));
        QCOMPARE(label(d, 19), QStringLiteral("Output lower limit setting value (D1007)"));
    }

    // The lists of the Part's examples, on an RZ30 (MOV 600, PID 1300).
    void instructionLists_data()
    {
        // The setup number picks the clicks that instructionLists makes before confirming: 0
        // leaves the dialog as it opens, 1 and 2 are the two branches there.
        QTest::addColumn<int>("setup");
        QTest::addColumn<Lines>("expected");
        // The order is fixed: the contact of the parameter block, one MOV per parameter in use,
        // then the trigger contact and the PID instruction. Grey rows write nothing, and D207 is
        // skipped because the integral time is at +4 and the differential time at +6.
        QTest::newRow("fresh") << 0
                               << Lines{{"1", "X0"},
                                        {"600", "K100", "D202"},
                                        {"600", "K0", "D203"},
                                        {"600", "K0", "D204"},
                                        {"600", "K1", "D205"},
                                        {"600", "K0", "D206"},
                                        {"600", "K0", "D208"},
                                        {"1", "X0"},
                                        {"1300", "D200", "D201", "D202", "D227"}};
        // Counter action, self-tuning, location mode, limits valid: 1+16+32+256.
        QTest::newRow("location with limits") << 1
                                              << Lines{{"1", "X0"},
                                                       {"600", "K100", "D202"},
                                                       {"600", "K305", "D203"},
                                                       {"600", "K1", "D204"},
                                                       {"600", "K0", "D205"},
                                                       {"600", "K0", "D206"},
                                                       {"600", "K0", "D207"},
                                                       {"600", "K32767", "D208"},
                                                       {"600", "K-32768", "D209"},
                                                       {"600", "K32767", "D210"},
                                                       {"600", "K-32768", "D211"},
                                                       {"1", "X0"},
                                                       {"1300", "D200", "D201", "D202", "D227"}};
        // Incremental, output change alarm valid: rows 16 and 17 write +22 and +23; the
        // trigger is LDF M100, the block contact LDI X17 (octal).
        QTest::newRow("output alarm, contacts") << 2
                                                << Lines{{"4", "X17"},
                                                         {"600", "K100", "D202"},
                                                         {"600", "K4", "D203"},
                                                         {"600", "K0", "D204"},
                                                         {"600", "K1", "D205"},
                                                         {"600", "K0", "D206"},
                                                         {"600", "K0", "D208"},
                                                         {"600", "K32767", "D224"},
                                                         {"600", "K32767", "D225"},
                                                         {"10", "M100"},
                                                         {"1300", "D200", "D201", "D202", "D227"}};
    }
    void instructionLists()
    {
        QFETCH(int, setup);
        QFETCH(Lines, expected);
        PIDConfigureDlg d("PID config", nullptr);
        if (setup == 1) {
            click(d.radio(1, 1));
            click(d.radio(4, 1));
            click(d.radio(6, 1));
            // The limits are chosen after the mode, because a click on a mode sets the alarm and
            // limit choices back to invalid.
            click(d.radio(5, 1));
        } else if (setup == 2) {
            click(d.radio(3, 1));
            d.configConditionBox()->setCurrentText("LDI");
            d.configNumberBox()->setFocus();
            // Selecting the old text makes the typed digits replace it. They are typed, not set
            // with setValue, so that the box reads them in base 8: "17" is the value 15 and must
            // come out as X17 again.
            d.configNumberBox()->selectAll();
            QTest::keyClicks(d.configNumberBox(), "17");
            // Condition, device and number have to be set in this order. A new condition refills
            // the device list and returns to X, and a new device changes the base and maximum of
            // the number box.
            d.triggerConditionBox()->setCurrentText("LDF");
            d.triggerDeviceBox()->setCurrentText("M");
            d.triggerNumberBox()->setValue(100);
        }
        QCOMPARE(confirm(d), expected);
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    // The block stays inside the model's data registers; X and Y count in octal, S and M
    // reach their extended ranges.
    void ranges()
    {
        PIDConfigureDlg d("PID config", nullptr);
        const int dMax = highestD();
        QVERIFY(dMax > 1000);
        // The furthest parameter is row 17 at offset 23, so the start must stop 23 registers short
        // of the end. If the highest register were D7999, the start could go up to 7976.
        QCOMPARE(d.configureBox()->maximum(), dMax - 23);
        QCOMPARE(d.outBox()->maximum(), dMax);
        // The value is too large on purpose: the spin box clamps it to its maximum, and the last
        // row of the block then lands exactly on the highest register.
        d.configureBox()->setValue(dMax);
        QCOMPARE(label(d, 17),
                 QStringLiteral("Output change (side reduction) alarm (D%1)").arg(dMax));

        QSpinBox *n = d.triggerNumberBox();
        QCOMPARE(n->displayIntegerBase(), 8);
        // The value stays decimal inside the box and only its display is octal, so 8 reads "10".
        n->setValue(8);
        QCOMPARE(n->text(), QStringLiteral("10"));
        d.triggerDeviceBox()->setCurrentText("Y");
        QCOMPARE(n->displayIntegerBase(), 8);
        const registerOfPLC *m = specificPLC::instance()->findRegister("M", 1);
        const registerOfPLC *s = specificPLC::instance()->findRegister("S", 1);
        QVERIFY(m && s);
        d.triggerDeviceBox()->setCurrentText("M");
        QCOMPARE(n->displayIntegerBase(), 10);
        // A model whose M registers end at 3583 gets the extended end 7679; with any other end the
        // box stops at the model's own last register. S follows the same rule below, with 1023 and
        // 4095.
        QCOMPARE(n->maximum(), m->last() == 3583 ? 7679 : int(m->last()));
        d.triggerDeviceBox()->setCurrentText("S");
        QCOMPARE(n->maximum(), s->last() == 1023 ? 4095 : int(s->last()));
        // A new condition refills the devices and starts again at the first one.
        d.triggerConditionBox()->setCurrentText("LDP");
        // S was current before the condition changed, so finding X and base 8 here shows that both
        // the device and the number box were reset.
        QCOMPARE(d.triggerDeviceBox()->currentText(), QStringLiteral("X"));
        QCOMPARE(n->displayIntegerBase(), 8);
    }

    // The RZ50 family numbers MOV and PID apart.
    void rz50Codes()
    {
        // Takes the place of the RZ30 that init loaded. It must come before the dialog is built,
        // and cleanup unloads it as usual.
        QVERIFY(tvtest::loadShippedModel("RZ50"));
        PIDConfigureDlg d("PID config", nullptr);
        const Lines list = confirm(d);
        // Two contacts, six MOVs and the PID instruction. Index 1 is the first MOV, since the
        // block contact comes before it.
        QCOMPARE(list.size(), 9);
        QCOMPARE(list.at(1), (QStringList{"308", "K100", "D202"}));
        QCOMPARE(list.last(), (QStringList{"1304", "D200", "D201", "D202", "D227"}));
    }

    // Every label, choice and note of the dialog shows whole in either language, in each
    // mode (each shows other rows).
    void textsFit_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("mode");
        for (int language : {0, 1})
            for (int mode : {0, 1, 2})
                QTest::addRow("%s mode %d", language ? "zh" : "en", mode) << language << mode;
    }
    void textsFit()
    {
        QFETCH(int, language);
        QFETCH(int, mode);
        // The scope must exist before the dialog, whose texts are translated while it is built,
        // and it must outlive the checks.
        tvtest::TranslationScope translation(language);
        QVERIFY(translation.loaded());
        const std::unique_ptr<PIDConfigureDlg> shown = shownDialog();
        QVERIFY(shown);
        PIDConfigureDlg &d = *shown;
        QVERIFY(chooseMode(d, mode));
        const QStringList problems = tvtest::textfit::problemsIn(&d);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // At the size the dialog asks for where its screen has the room, every row the mode
    // shows lies whole in the table and every note and choice whole in its column; on a
    // screen too small for that, it opens no larger than the screen and the table scrolls.
    void rowsWholeWhereRoom_data() { textsFit_data(); }
    void rowsWholeWhereRoom()
    {
        QFETCH(int, language);
        QFETCH(int, mode);
        tvtest::TranslationScope translation(language);
        QVERIFY(translation.loaded());
        const std::unique_ptr<PIDConfigureDlg> shown = shownDialog();
        QVERIFY(shown);
        PIDConfigureDlg &d = *shown;
        const QSize screen = d.screen()->availableGeometry().size();
        // Checked on the size the dialog opens with, window frame included. It has to come before
        // the resize below, which may go beyond the screen.
        QVERIFY2(d.frameGeometry().width() <= screen.width() &&
                     d.frameGeometry().height() <= screen.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(d.width()).arg(d.height())));
        QVERIFY(chooseMode(d, mode));

        // Grows the dialog to its full size hint but never shrinks it. The mode is chosen first
        // because the set of visible rows changes with it.
        d.resize(d.size().expandedTo(d.layout()->totalSizeHint()));
        // Lets the pending layout and resize events run; without this the cell rectangles below
        // could still be those of the old size.
        QApplication::processEvents();
        QTableWidget *t = d.parameterTable();
        const QRect view = t->viewport()->rect();
        for (int r = 0; r < t->rowCount(); ++r) {
            if (t->isRowHidden(r))
                continue;
            for (int c = 0; c < t->columnCount(); ++c) {
                // visualRect answers in viewport coordinates, so it can be compared with the
                // viewport's own rectangle directly. A cell that is partly scrolled out fails the
                // test.
                const QRect cell = t->visualRect(t->model()->index(r, c));
                QVERIFY2(view.contains(cell),
                         qPrintable(QStringLiteral("row %1 column %2 at %3,%4 %5 x %6 in %7 x %8")
                                        .arg(r)
                                        .arg(c)
                                        .arg(cell.x())
                                        .arg(cell.y())
                                        .arg(cell.width())
                                        .arg(cell.height())
                                        .arg(view.width())
                                        .arg(view.height())));
            }
        }
    }
};

TV_TEST_CLASS(TestPidConfigureDlg)
#include "tst_pidconfiguredlg.moc"
