// The operand dialog of contacts: the device's numbering on the current model, and the
// warning for system devices outside their numbers on RZ50 models.
#include "inputwidgets.h"
#include "insdialogs.h"
#include "modelfixture.h"
#include "plc.h"
#include "registerofplc.h"
#include "scriptedinteraction.h"
#include "testregistry.h"
#include "textfit.h"
#include "translationscope.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

// Checks the contact dialog from the typed number to the finished operand, and how both depend on
// the loaded model. Each test loads its model before it builds a dialog, since the devices and
// their ranges come from there. Text is then typed or set, acceptLine() decides whether it is
// valid, and operands() gives the result. Some tests read the register table for the expected
// limits, and the last one measures the texts in both languages.
class TestTouchSpotDlg : public QObject
{
    Q_OBJECT
private slots:
    // There is no matching init(), because the model differs from test to test and is often a data
    // column. Unloading after each case keeps one model from reaching the next.
    void cleanup() { tvtest::unloadModel(); }

    // Typed into the number field: what the field takes and the operand it gives.
    void numberField_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("operand"); // empty: the field refuses the text
        QTest::newRow("octal X") << "RZ50"
                                 << "X"
                                 << "7"
                                 << "X7";
        // X is numbered in octal, so the digit 8 is refused as it is typed.
        QTest::newRow("octal X refuses 8") << "RZ50"
                                           << "X"
                                           << "8"
                                           << "";
        QTest::newRow("octal X17") << "RZ30"
                                   << "X"
                                   << "17"
                                   << "X17";
        // S4095 and S4096 are a pair around the limit: the first is accepted, the second is not. M
        // on RZ30 is checked in the same way at 7679 and 7680.
        QTest::newRow("S past its row") << "RZ50"
                                        << "S"
                                        << "4095"
                                        << "S4095";
        QTest::newRow("S past 4095") << "RZ50"
                                     << "S"
                                     << "4096"
                                     << "";
        QTest::newRow("M past its row") << "RZ30"
                                        << "M"
                                        << "7679"
                                        << "M7679";
        QTest::newRow("M past 7679") << "RZ30"
                                     << "M"
                                     << "7680"
                                     << "";
        // SM can be typed up to 8511 here. Numbers in the gap below 8000 also pass the field and
        // are caught only by acceptLine(), which the system device test covers.
        QTest::newRow("SM on RZ50") << "RZ50"
                                    << "SM"
                                    << "8511"
                                    << "SM8511";
        QTest::newRow("SM past 8511 on RZ50") << "RZ50"
                                              << "SM"
                                              << "8512"
                                              << "";
    }
    void numberField()
    {
        QFETCH(QString, model);
        QFETCH(QString, device);
        QFETCH(QString, typed);
        QFETCH(QString, operand);
        QVERIFY2(tvtest::loadShippedModel(model), "shipped workbooks not built in");
        addTouchSpotDlg dlg(1, nullptr);
        const int index = dlg.deviceChooser()->findText(device);
        QVERIFY2(index >= 0, qPrintable(device));
        // The device is chosen before typing because it sets the number base and range that the
        // keys are checked against.
        dlg.deviceChooser()->setCurrentIndex(index);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        WSpinBox *field = dlg.numberField();
        auto *line = field->findChild<QLineEdit *>();
        QVERIFY(line);
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        QTest::keyClicks(line, typed);
        if (operand.isEmpty()) {
            // A refused key does not reach the line, so the text left there differs from what was
            // typed. There is no operand to check after that, hence the return.
            QVERIFY2(line->text() != typed, qPrintable(line->text()));
            return;
        }
        QCOMPARE(line->text(), typed);
        // Leaving the field makes it take the text as its value, as it would for a user, before
        // the line is accepted.
        QTest::keyClick(line, Qt::Key_Tab);
        QVERIFY(dlg.acceptLine());
        QCOMPARE(dlg.operands(), QStringList{operand});
    }

    // SM and SD numbers between the two ranges are warned about on RZ50 models only.
    void systemDevices_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("operand");
        QTest::addColumn<bool>("warned");
        // The four numbers are the edges of the gap: 1023 and 8000 are the last and first
        // permitted numbers, 1024 and 7999 the first and last that are warned about.
        QTest::newRow("SM1023") << "RZ50"
                                << "SM1023" << false;
        QTest::newRow("SM1024") << "RZ50"
                                << "SM1024" << true;
        QTest::newRow("SM7999") << "RZ50"
                                << "SM7999" << true;
        QTest::newRow("SM8000") << "RZ50"
                                << "SM8000" << false;
    }
    void systemDevices()
    {
        QFETCH(QString, model);
        QFETCH(QString, operand);
        QFETCH(bool, warned);
        QVERIFY2(tvtest::loadShippedModel(model), "shipped workbooks not built in");
        tvtest::ScriptedInteraction ui;
        addTouchSpotDlg dlg(1, nullptr);
        // setText() gives false when the dialog can't take the operand. The test is then skipped,
        // since the warning could not be reached.
        if (!dlg.setText(operand))
            QSKIP("the contact takes no such device on this model");
        // A warning always goes with a refusal: acceptLine() must be false exactly when a message
        // is expected.
        QCOMPARE(dlg.acceptLine(), !warned);
        if (!warned) {
            QCOMPARE(dlg.operands(), QStringList{operand});
            QVERIFY(ui.shown().isEmpty());
            return;
        }
        QCOMPARE(ui.shown().size(), 1);
        QCOMPARE(ui.shown().first().title, QString("Warning"));
        // The message names the device without its number: the first two characters of SM1024 give
        // SM.
        QCOMPARE(ui.shown().first().text,
                 QString("Incorrect numbering of soft components,\n%1 ranges from 0~1023 and "
                         "8000~8511.")
                     .arg(operand.left(2)));
        QCOMPARE(ui.shown().first().buttons, QMessageBox::StandardButtons(QMessageBox::Yes));
    }

    // Outside the RZ50 family SM follows its table row and is never warned about.
    void systemDevicesOutsideRZ50()
    {
        QVERIFY2(tvtest::loadShippedModel("RZ30"), "shipped workbooks not built in");
        tvtest::ScriptedInteraction ui;
        addTouchSpotDlg dlg(1, nullptr);
        const int index = dlg.deviceChooser()->findText("SM");
        if (index < 0)
            QSKIP("no SM contact on this model");
        dlg.deviceChooser()->setCurrentIndex(index);
        const registerOfPLC *sm = specificPLC::instance()->findRegister("SM", 1);
        QVERIFY(sm);
        // The limits are compared with the register row itself, so this test stays right when the
        // table changes.
        QCOMPARE(qint64(dlg.numberField()->minimum()), sm->first());
        QCOMPARE(qint64(dlg.numberField()->maximum()), sm->last());
        // 1500 lies in the gap that is refused on RZ50; here the same number is accepted without a
        // message.
        dlg.numberField()->setValue(1500);
        QVERIFY(dlg.acceptLine());
        QVERIFY(ui.shown().isEmpty());
    }

    // A new device rewrites the number in its base and brings it into its range.
    void deviceChange()
    {
        QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in");
        // Type code 4 starts on X, whose number is shown in base 8.
        addTouchSpotDlg dlg(4, nullptr);
        QCOMPARE(dlg.deviceChooser()->currentText(), QString("X"));
        QCOMPARE(dlg.numberField()->displayIntegerBase(), 8);
        QVERIFY(dlg.setText("X17"));
        QCOMPARE(dlg.numberField()->text(), QString("17"));
        dlg.deviceChooser()->setCurrentIndex(dlg.deviceChooser()->findText("M"));
        QCOMPARE(dlg.numberField()->displayIntegerBase(), 10);
        // The value is kept and only its notation changes: octal 17 is 15 in decimal, so X17 turns
        // into M15.
        QCOMPARE(dlg.numberField()->text(), QString("15"));
        QCOMPARE(dlg.operands(), QStringList{"M15"});
        QVERIFY(dlg.setText("M7000"));
        dlg.deviceChooser()->setCurrentIndex(dlg.deviceChooser()->findText("X"));
        // 7000 is beyond the range of X, so the number is brought down to the maximum. The
        // expected text is built in octal, as the operand for X is written.
        QCOMPARE(dlg.operands().first(),
                 "X" + QString::number(qint64(dlg.numberField()->maximum()), 8).toUpper());
        QVERIFY(!dlg.windowTitle().isEmpty()); // the instruction's description
    }

    // The dialog's title is the contact's name, long in English: it shows whole, and so
    // does every other text, in either language.
    void textsFit_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("type");
        // Two languages and four contact types give eight rows, each with the language and type in
        // its name so that a failure can be placed.
        for (int language : {0, 1})
            for (int type : {1, 4, 7, 10}) // LD, LDI, LDP, LDF
                QTest::addRow("%s type %d", language ? "zh" : "en", type) << language << type;
    }
    void textsFit()
    {
        QFETCH(int, language);
        QFETCH(int, type);
        // The translation is set up before the dialog is built, because a widget takes its texts
        // when it is created. The object stays alive for the rest of the test.
        tvtest::TranslationScope translation(language);
        QVERIFY(translation.loaded());
        QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in");
        addTouchSpotDlg dlg(type, nullptr);
        QVERIFY(!dlg.windowTitle().isEmpty());
        dlg.show();
        // The texts are measured only after the window is exposed, when the layout has given the
        // widgets their final sizes.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const QStringList problems = tvtest::textfit::problemsIn(&dlg);
        // All problems are joined into one message, so a single run reports each text that doesn't
        // fit.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};
TV_TEST_CLASS(TestTouchSpotDlg)

#include "tst_touchspotdlg.moc"
