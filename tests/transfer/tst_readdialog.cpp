// The PLC Read and Verify dialogs without a link: items per model, the selection
// buttons and what a run would ask for.
#include "plc.h"
#include "readprojectdlg.h"
#include "scriptedinteraction.h"
#include "testregistry.h"
#include "transfertest.h"
#include "verifyprojectdlg.h"

#include <QCheckBox>
#include <QTest>
#include <QTreeWidget>

using transfertest::ProjectScope;
using R = readProjectDlg;

namespace {

// Walks the Box values in enum order and skips those for which treeItem() gives null, so a missing
// item leaves no gap. The order of the result is that of the enum, not of the tree on screen.
QStringList boxTexts(const R &dlg)
{
    QStringList out;
    for (int b = 0; b < R::BoxCount; ++b)
        if (QTreeWidgetItem *item = dlg.treeItem(R::Box(b)))
            out << item->text(0);
    return out;
}

} // namespace

// Each case sets up a ProjectScope before it builds a dialog, since the items and the enabled
// state expected here depend on the model and firmware version in force at that moment.
class TestReadDialog : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives a model and firmware version, the items expected after the common head, and
    // whether the data block and COM0 boxes are disabled.
    void items_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QStringList>("tail"); // the items after the COM0 group
        QTest::addColumn<bool>("greyed");
        // The two leaves under each COM group. RZ15, for example, expects a tail of three items:
        // "COM1 Config" and this pair.
        const QStringList com{"Comm. Protocol", "MobusRtu Config"};
        QTest::newRow("RZ15") << "RZ15"
                              << "v1.07" << QStringList{"COM1 Config"} + com << false;
        // The one row with greyed boxes. The items are still listed; only their check boxes are
        // disabled, which also keeps Select All from ticking them.
        QTest::newRow("RZ30 old firmware")
            << "RZ30"
            << "v1.20"
            << QStringList{"COM1 Config"} + com + QStringList{"COM2 Config"} + com +
                   QStringList{"Ethernet Config", "Ethernet TCP Config"}
            << true;
        QTest::newRow("QV20") << "QV20"
                              << "v1.10"
                              << QStringList{"COM1 Config"} + com +
                                     QStringList{"Ethernet Config", "Ethernet TCP Config"}
                              << false;
        QTest::newRow("RZ52") << "RZ52"
                              << "v1.10"
                              << QStringList{"COM1 Config"} + com + QStringList{"COM2 Config"} +
                                     com +
                                     QStringList{"Ethernet Config", "Ethernet TCP Config",
                                                 "Axis Config", "Note Info"}
                              << false;
        QTest::newRow("RZ60") << "RZ60"
                              << "v1.10" << QStringList{"Ethernet Config1",
                                                        "Ethernet TCP Config1",
                                                        "Ethernet Config2",
                                                        "Ethernet TCP Config2",
                                                        "ECAM",
                                                        "ECAM Curve",
                                                        "Axis Config",
                                                        "Note Info"}
                              << false;
    }
    // The modes are applied in the order 2, 1, 0 to the same dialog, and each step relies on the
    // state the previous one left.
    void items()
    {
        QFETCH(QString, model);
        QFETCH(QString, version);
        QFETCH(QStringList, tail);
        QFETCH(bool, greyed);
        ProjectScope scope(model, version);
        R dlg(QStringLiteral("Read Program"), nullptr);
        // The part shared by the models in the table. QCOMPARE works letter by letter, so these
        // texts must be spelled exactly as the dialog shows them.
        const QStringList head{"Program",     "MAIN",           "Paramter",       "PLC Paramter",
                               "Anntation",   "COMMENT",        "Data Block",     "Data Storage",
                               "COM0 Config", "Comm. Protocol", "MobusRtu Config"};
        QCOMPARE(boxTexts(dlg), head + tail);
        QCOMPARE(dlg.checkBox(R::DataBlockBox)->isEnabled(), !greyed);
        QCOMPARE(dlg.checkBox(R::Com0Protocol)->isEnabled(), !greyed);
        // Mode 2 ticks the boxes that are enabled. With greyed true, the annotation leaf ends up
        // checked while the data block and COM0 Modbus boxes stay clear.
        dlg.applySelectionMode(2);
        QCOMPARE(dlg.selectionMode(), 2);
        QVERIFY(dlg.checkBox(R::AnnotationLeaf)->isChecked());
        QCOMPARE(dlg.checkBox(R::DataBlockBox)->isChecked(), !greyed);
        QCOMPARE(dlg.checkBox(R::Com0Modbus)->isChecked(), !greyed);
        // checkBox() gives null for a box the model does not have, hence the test before use.
        if (dlg.checkBox(R::Modbus1Box))
            QVERIFY(dlg.checkBox(R::Modbus1Box)->isChecked());
        // Applied on top of mode 2, so the clear annotation box shows that mode 1 removes ticks as
        // well as setting them. The axis check below also needs the tick left by mode 2.
        dlg.applySelectionMode(1);
        QVERIFY(dlg.checkBox(R::ProgramBox)->isChecked());
        QVERIFY(!dlg.checkBox(R::AnnotationBox)->isChecked());
        QVERIFY(!dlg.checkBox(R::Com0Box)->isChecked());
        // "Parameter and Program" leaves the axis pair as it was.
        if (dlg.checkBox(R::AxisBox))
            QVERIFY(dlg.checkBox(R::AxisLeaf)->isChecked());
        // Mode 0 also clears the axis pair that mode 1 leaves alone, so the loop covers each box
        // the model has.
        dlg.applySelectionMode(0);
        for (int b = 0; b < R::BoxCount; ++b)
            if (QCheckBox *c = dlg.checkBox(R::Box(b)))
                QVERIFY(!c->isChecked());
    }

    // Nothing selected: the message, and nothing asked of the link.
    void nothingSelected()
    {
        ProjectScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.40"));
        tvtest::ScriptedInteraction ui;
        R dlg(QStringLiteral("Read Program"), nullptr);
        // With argument 1 an empty selection is reported and no part is counted; the same empty
        // selection with argument 0 below stays silent.
        dlg.validationSlot(1);
        QCOMPARE(ui.messageTexts(), QStringList{"No Settings are selected!"});
        QCOMPARE(dlg.partCount(), 0);
        // Drops the first message, so that the emptiness checked next speaks for the second call
        // alone.
        ui.clear();
        dlg.validationSlot(0);
        QVERIFY(ui.messageTexts().isEmpty());
    }

    // clicks is a bit mask, and scope uses the same bits: 1 for the program, 2 for the parameters.
    // The pattern has them the other way round, so parameters only is scope 2 but pattern 1, and
    // both together are 3 in either. steps is the number of bits set.
    void verifySelection_data()
    {
        QTest::addColumn<int>("clicks"); // 1 program box of the second tree, 2 parameter leaf
        QTest::addColumn<int>("scope");
        QTest::addColumn<int>("pattern");
        QTest::addColumn<int>("steps");
        QTest::newRow("parameters only") << 2 << 2 << 1 << 1;
        QTest::newRow("program only") << 1 << 1 << 2 << 1;
        QTest::newRow("both") << 3 << 3 << 3 << 2;
    }
    // Clicks go to the second tree (index 1) and the checks read the first (index 0), so a passing
    // row shows that the two trees follow each other.
    void verifySelection()
    {
        QFETCH(int, clicks);
        QFETCH(int, scope);
        QFETCH(int, pattern);
        QFETCH(int, steps);
        ProjectScope project(QStringLiteral("RZ30"), QStringLiteral("v1.40"));
        tvtest::ScriptedInteraction ui;
        verifyProjectDlg dlg(nullptr);
        // A click in either tree moves the whole group in both.
        if (clicks & 1)
            dlg.checkBox(1, verifyProjectDlg::Main)->click();
        if (clicks & 2)
            dlg.checkBox(1, verifyProjectDlg::ParamLeaf)->click();
        QCOMPARE(dlg.checkBox(0, verifyProjectDlg::Program)->isChecked(), bool(clicks & 1));
        QCOMPARE(dlg.checkBox(0, verifyProjectDlg::Param)->isChecked(), bool(clicks & 2));
        QCOMPARE(dlg.verifyScope(), scope);
        dlg.startVerify(); // without a link it stops once the pattern is known
        QCOMPARE(dlg.readPattern(), pattern);
        QCOMPARE(dlg.stepCount(), steps);
        QVERIFY(ui.messageTexts().isEmpty());
        // Clears the selection, so the second start finds nothing to verify. No message had
        // appeared before this point, so the one expected below comes from that start.
        dlg.selectionCancelSlot();
        dlg.startVerify();
        QCOMPARE(ui.messageTexts(), QStringList{"No Settings are selected!"});
    }
};

TV_TEST_CLASS(TestReadDialog)
#include "tst_readdialog.moc"
