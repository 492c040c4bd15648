// The fault diagnosis dialog's table, lamps and actions over the list layouts of the
// model families, and the error-code help it opens.
#include "faultdiagnosisdlg.h"
#include "faulthelp.h"
#include "faulthelptable.h"
#include "menudialogstest.h"
#include "plc.h"
#include "scriptedinteraction.h"
#include "testregistry.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

// Reads one column from top to bottom. A cell without an item gives an empty string, so the
// expected lists can write unused rows as "", but a missing item and an empty text look the same
// here.
QStringList column(QTableWidget *t, int c)
{
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << (t->item(r, c) ? t->item(r, c)->text() : QString());
    return out;
}

// Builds a list as the dialog receives it: the register values in layout order, then the RUN flag,
// then a last element "0". The ten values of an RZ30 list thus make twelve elements, and the
// seventeen of an RZ60 list make nineteen.
QStringList list(std::initializer_list<int> values, int run = 1)
{
    QStringList out;
    for (int v : values)
        out << QString::number(v);
    out << QString::number(run) << QStringLiteral("0");
    return out;
}

} // namespace

// Checks the help texts in two steps: the table of each model family as a whole, then single
// lookups by register and code through the help dialog. The controller model and the language are
// global, so each test sets them before it builds the dialog.
class TestFaultHelp : public QObject
{
    Q_OBJECT
private slots:
    void rowCounts_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("rows");
        QTest::newRow("RZ30") << "RZ30" << 122;
        QTest::newRow("RZ10") << "RZ10" << 122;
        QTest::newRow("RZ50") << "RZ50" << 117;
        QTest::newRow("RZ52") << "RZ52" << 117;
        QTest::newRow("RZ60") << "RZ60" << 121;
    }
    void rowCounts()
    {
        QFETCH(QString, model);
        // The scope comes first because the table is chosen by the current model. The
        // isRZ50Series() and isRZ60() calls below take no model either and answer for the one set
        // here.
        mdtest::ModelScope scope(model);
        faultHelp help("8061", "PLC hardware error", 6101);
        QTEST(help.tableSize(), "rows");
        // Every row has both error texts, and the Chinese column is really Chinese.
        for (const faultHelpInfo &row : buildFaultHelpTable(isRZ50Series(), isRZ60())) {
            QVERIFY2(!row.errorEn.isEmpty() && !row.errorZh.isEmpty(), qPrintable(row.reg));
            QVERIFY2(row.errorZh != row.errorEn, qPrintable(QString::number(row.code)));
            // A row may go without a remedy, but then it must be missing in both languages, or one
            // of them would show a blank where the other has advice.
            QVERIFY(row.remedyEn.isEmpty() == row.remedyZh.isEmpty());
        }
    }

    void lookups_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("reg");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("remedy");
        const QString serialRemedy = "Check the cable of the serial port, and check that the "
                                     "port's protocol, baud rate, data bits, parity and stop bits "
                                     "match the connected device.";
        // The module number in the text comes from the code: 3002 names module 3. Code 5 of the
        // same register, two rows further down, finds no text at all.
        QTest::newRow("8420 3002") << "RZ50"
                                   << "8420" << 3002 << false << "Module 3 connection error"
                                   << "The PLC may not be able to allocate memory for the module "
                                      "or the PLC does not support the module";
        QTest::newRow("8420 3002 zh") << "RZ50"
                                      << "8420" << 3002 << true << "模块3连接错误"
                                      << "可能是PLC无法为模块分配内存或者PLC不支持该模块";
        QTest::newRow("8420 5") << "RZ50"
                                << "8420" << 5 << false << ""
                                << "";
        QTest::newRow("8461 1") << "RZ60"
                                << "8461" << 1 << false
                                << "The number of slaves does not match. The current number of "
                                   "slaves is less than the number of configured slaves"
                                << "";
        // The digits before the last two are the slave number and the last digit picks the error:
        // 1201 is slave 12 with error 1, and 101 is slave 1 with error 1.
        QTest::newRow("8461 1201") << "RZ60"
                                   << "8461" << 1201 << false << "Slave 12 vendor ID mismatch"
                                   << "";
        QTest::newRow("8461 101") << "RZ60"
                                  << "8461" << 101 << false << "Slave 1 vendor ID mismatch"
                                  << "";
        // The fault line reads the code the same way (its last digit).
        QTest::newRow("8461 311") << "RZ60"
                                  << "8461" << 311 << false << "Slave 3 vendor ID mismatch"
                                  << "";
        // 305 splits into slave 3 and last digit 5, for which there is no text, so both texts stay
        // empty instead of naming a slave without an error.
        QTest::newRow("8461 305") << "RZ60"
                                  << "8461" << 305 << false << ""
                                  << "";
        // A register counts only for the models that have it in their help. The code 101 that
        // names slave 1 on RZ60 gives nothing on RZ50, and in the next row 3002 gives nothing on
        // RZ30.
        QTest::newRow("8461 on RZ50") << "RZ50"
                                      << "8461" << 101 << false << ""
                                      << "";
        QTest::newRow("8420 on RZ30") << "RZ30"
                                      << "8420" << 3002 << false << ""
                                      << "";
        QTest::newRow("8060 20")
            << "RZ30"
            << "8060" << 20 << true
            << "未实际安装的I/O起始元件地址号为 '1 020' 的情况\n1=输入X(0=输出Y) "
               "020=元件地址号"
            << "对未被实际安装的输入继电器、输出继电器进行编程。\n可编程控制器将继续"
               "运行，但如果的确是程序错误，请对齐修正。";
        // The row is found by the bare number 20. The form 1020 that its text explains is not
        // taken apart, so it finds nothing.
        QTest::newRow("8060 1020") << "RZ30"
                                   << "8060" << 1020 << false << ""
                                   << "";
        // 6101 is a known code of 8061, but a lookup needs the register as well as the code. The
        // diagnosis dialog relies on this when no register holds the code of a row.
        QTest::newRow("empty register") << "RZ30"
                                        << "" << 6101 << false << ""
                                        << "";
        QTest::newRow("6104 shares 6101's remedy")
            << "RZ30"
            << "8061" << 6104 << false
            << "Power loss of additional unit at 24V voltage (when driving M8069 on)"
            << "Please check if the additional cable is connected correctly.";
        QTest::newRow("6115 shares the empty remedy")
            << "RZ30"
            << "8061" << 6115 << false
            << "Write timeout error to EEPROM of built-in CC link / LT master. Or, when the self "
               "configuration mode is adopted, the configuration cannot be finished normally"
            << "";
        QTest::newRow("8341 6204 group")
            << "RZ52"
            << "8341" << 6204 << false << "Serial communication data format error" << serialRemedy;
        QTest::newRow("6776 own remedy") << "RZ30"
                                         << "8067" << 6776 << false << "High speed counter error"
                                         << "Multiple instruction execution";
        QTest::newRow("6742 in lines")
            << "RZ30"
            << "8067" << 6742 << false
            << "The variation of measured value exceeds \n(ΔPV < - 32768 "
               "or 32767< ΔPV)"
            << "The PID calculation overflowed. Check the measured "
               "value, the target value and the PID parameters, then "
               "clear the error and start the PID control again.";
    }
    void lookups()
    {
        QFETCH(QString, model);
        QFETCH(QString, reg);
        QFETCH(int, code);
        QFETCH(bool, chinese);
        mdtest::ModelScope scope(model);
        // The dialog picks its language while it is built, so the texts read further down stay
        // Chinese after the switch back. The language is reset before the first check because a
        // failing check leaves the function at once and would pass Chinese on to later tests.
        setCurrentLanguage(chinese ? 1 : 0);
        faultHelp help(reg, "Module bus error", code);
        setCurrentLanguage(0);
        QCOMPARE(help.windowTitle(), QString("Fault Help"));
        QCOMPARE(help.size(), QSize(400, 450));
        // The fault line is the code and the caller's own text; only the explanation and the
        // remedy are looked up.
        QCOMPARE(help.faultText(), QString::number(code) + ":  Module bus error");
        QTEST(help.explainText(), "error");
        QTEST(help.diagnosisText(), "remedy");
    }
};

// Feeds lists straight into updateErrorInfoTable, in place of a controller, and reads back the
// rows, lamps and buttons. The order of values in a list depends on the model, so each test builds
// its dialog through make() and writes its lists for that model.
class TestFaultDiagnosis : public QObject
{
    Q_OBJECT
    std::unique_ptr<mdtest::ModelScope> m_model;
    std::unique_ptr<mdtest::OnlineState> m_state;

    // A dialog reading in monitor mode (no link needed), fed by the test.
    std::unique_ptr<faultDiagnosisDlg> make(const QString &model)
    {
        // The old scope must go before the new one is built. Assigning over it would construct the
        // new scope first and then run the old destructor, which destroys the shared controller
        // object the new scope has just created.
        m_model.reset();
        m_model = std::make_unique<mdtest::ModelScope>(model);
        auto dlg = std::make_unique<faultDiagnosisDlg>();
        // Lists are taken only while the reading runs, and this call starts it.
        dlg->showDiagnosis();
        return dlg;
    }

private slots:
    // Qt Test calls init before and cleanup after each test function, also after a failed one, so
    // no test inherits the state provider or the model of another.
    void init() { m_state = std::make_unique<mdtest::OnlineState>(); }
    void cleanup()
    {
        m_state.reset();
        m_model.reset();
    }

    void layout()
    {
        auto dlg = make("RZ30");
        QCOMPARE(dlg->windowTitle(), QString("PLC Diagnosis"));
        QCOMPARE(dlg->errorTable()->rowCount(), 5);
        // The size of this table is the number of values a full list carries before the RUN flag:
        // 10 for RZ30, 17 for RZ60 and 16 for RZ50.
        QCOMPARE(dlg->errorRegisters().size(), 10);
        QCOMPARE(dlg->errorRegisters().at(2).textEn, QString("PC/PP communication error"));
        QVERIFY(dlg->isMonitorMode());
        // 250 high, taller where the layout's texts need it in this font.
        QCOMPARE(dlg->height(), qMax(250, dlg->layout()->totalMinimumSize().height()));
        // Each make() replaces the controller object, so the dialogs built earlier in this test
        // are not used again after it.
        auto rz60 = make("RZ60");
        QCOMPARE(rz60->errorRegisters().size(), 17);
        // The same position means another register here than on RZ30, where element 2 is the PC/PP
        // communication error. A list written for one family can't be reused for the other.
        QCOMPARE(rz60->errorRegisters().at(2).textEn,
                 QString("Grammar, circuit, arithmetic error"));
        auto rz50 = make("RZ50");
        QCOMPARE(rz50->errorRegisters().size(), 16);
    }

    void oldLayoutRows()
    {
        auto dlg = make("RZ30");
        // 8061 = 6101 (serious), 8066 = 6610 with step 42, 8068 and 8069 never make rows.
        dlg->updateErrorInfoTable(list({0, 6101, 0, 0, 0, 0, 6610, 0, 5, 42}));
        QTableWidget *t = dlg->errorTable();
        // Rows run from the last register to the first, so 6610 from element 6 stands above 6101
        // from element 1. Only 6610 gets a step, the 42 of element 9; the row of 6101 leaves it
        // empty.
        QCOMPARE(column(t, 1).mid(0, 3), QStringList({"6610", "6101", ""}));
        QCOMPARE(column(t, 2).mid(0, 2), QStringList({"42", ""}));
        QCOMPARE(column(t, 3).mid(0, 2),
                 QStringList({"Ladder diagram error", "PLC hardware error"}));
        QCOMPARE(dlg->errorLampStyle(), faultDiagnosisDlg::redStyle());
        QCOMPARE(dlg->runLampStyle(), faultDiagnosisDlg::greenStyle());
        QCOMPARE(dlg->errorRegisters().at(8).value, 5);
        QCOMPARE(dlg->errorRegisters().at(9).value, 42);

        // Level 3 only: a row, the lamp stays dark; RUN flag 0.
        dlg->updateErrorInfoTable(list({0, 0, 0, 0, 0, 0, 0, 6706, 0, 7}, 0));
        QCOMPARE(column(t, 1).first(), QString("6706"));
        QCOMPARE(column(t, 2).first(), QString("7"));
        QCOMPARE(dlg->errorLampStyle(), faultDiagnosisDlg::darkStyle());
        QCOMPARE(dlg->runLampStyle(), faultDiagnosisDlg::darkStyle());

        // A negative value lights the lamp for a level-2 register but adds no row.
        dlg->updateErrorInfoTable(list({0, 0, 0, 0, -1, 0, 0, 0, 0, 0}));
        // The lamp is therefore judged from the register values and not from the rows: the table
        // is empty while the lamp is red.
        QCOMPARE(column(t, 1).first(), QString());
        QCOMPARE(dlg->errorLampStyle(), faultDiagnosisDlg::redStyle());

        // Garbage elements count as 0; a short list is read as far as it goes.
        dlg->updateErrorInfoTable({"x", "6105"});
        QCOMPARE(column(t, 1).first(), QString("6105"));
    }

    void sameListIsNotRedrawn()
    {
        auto dlg = make("RZ30");
        const QStringList l = list({0, 6101, 0, 0, 0, 0, 0, 0, 0, 0});
        dlg->updateErrorInfoTable(l);
        // One error fills only row 0, so the marker sits in an unused cell. It survives as long as
        // the table is left alone and is lost as soon as the rows are built again.
        dlg->errorTable()->setItem(4, 3, new QTableWidgetItem("marker"));
        dlg->updateErrorInfoTable(l);
        QCOMPARE(dlg->errorTable()->item(4, 3)->text(), QString("marker"));
        QStringList changed = l;
        // The last element is not an error value, yet a change in it alone is enough to redraw,
        // since the list is compared as a whole.
        changed.last() = QStringLiteral("1");
        dlg->updateErrorInfoTable(changed);
        QVERIFY(!dlg->errorTable()->item(4, 3));
        // An empty list changes nothing: the last errors stay on show instead of being cleared.
        dlg->updateErrorInfoTable({});
        QCOMPARE(column(dlg->errorTable(), 1).first(), QString("6101"));
    }

    void moreThanFiveErrors()
    {
        auto dlg = make("RZ30");
        dlg->updateErrorInfoTable(list({20, 6101, 6201, 6301, 6401, 6501, 6610, 6706, 0, 3}));
        // Eight codes compete for five rows. Filling starts at the last register, so 6706 down to
        // 6301 are kept and 6201, 6101 and 20 from the front of the list are left out.
        QCOMPARE(column(dlg->errorTable(), 1),
                 QStringList({"6706", "6610", "6501", "6401", "6301"}));
    }

    void rz50Layout()
    {
        auto dlg = make("RZ60");
        // element 0 names 8067; step from words 2 and 3; 8068's latched step from 10 and 11.
        QStringList l =
            list({8067, 0, 5, 1, 0, 6501, 6610, 6706, 6706, 0, 7, 2, 6201, 0, 0, 3002, 1201});
        dlg->updateErrorInfoTable(l);
        QTableWidget *t = dlg->errorTable();
        // The codes come from elements 16, 15, 12, 8 and 7, again last register first. With these
        // the five rows are full, so 6610 and 6501 get none.
        QCOMPARE(column(t, 1), QStringList({"1201", "3002", "6201", "6706", "6706"}));
        // A step is put together from two 16-bit words, the low one first: 7 + 2 * 65536 = 131079
        // for the latched error and 5 + 1 * 65536 = 65541 for the error itself.
        QCOMPARE(column(t, 2), QStringList({"", "", "", "131079", "65541"}));
        QCOMPARE(column(t, 3).at(4), QString("Operation error"));
        QCOMPARE(column(t, 3).at(3), QString("Operation error latch"));
        QCOMPARE(column(t, 3).at(0), QString("EtherCAT error"));
        QCOMPARE(dlg->errorLampStyle(), faultDiagnosisDlg::redStyle()); // 8065/8066 are level 2
        // Help on the top row: the EtherCAT register holds 1201.
        tvtest::ScriptedInteraction seam;
        QString explain;
        // The help is modal, so its texts are read inside this callback, which must be set before
        // the button slot runs. The cast holds because the help button opens a faultHelp.
        seam.answerDialog([&explain](QDialog *d) {
            explain = static_cast<faultHelp *>(d)->explainText();
            return int(QDialog::Accepted);
        });
        dlg->errorTable()->setCurrentCell(0, 1);
        dlg->onHelpBtnSlot();
        QCOMPARE(explain, QString("Slave 12 vendor ID mismatch"));
        // A code no register holds opens the help with an empty register.
        dlg->errorTable()->item(0, 1)->setText("4242");
        QString fault;
        seam.answerDialog([&](QDialog *d) {
            fault = static_cast<faultHelp *>(d)->faultText();
            explain = static_cast<faultHelp *>(d)->explainText();
            return int(QDialog::Accepted);
        });
        dlg->onHelpBtnSlot();
        // The slot takes code and text from the cells of the row and then looks for a register
        // holding that code. None holds 4242, so the fault line still shows the row's own text
        // while the explanation stays empty.
        QCOMPARE(fault, QString("4242:  EtherCAT error"));
        QCOMPARE(explain, QString());
        // A row without a code opens nothing.
        dlg->errorTable()->setCurrentCell(4, 0);
        // Removing the row and inserting a new one leaves cells with no item at all, not just with
        // empty text. The current cell is set again afterwards because the removed row was the
        // current one.
        dlg->errorTable()->removeRow(4);
        dlg->errorTable()->insertRow(4);
        dlg->errorTable()->setCurrentCell(4, 0);
        const int shown = seam.shown().size();
        dlg->onHelpBtnSlot();
        QCOMPARE(seam.shown().size(), shown);
    }

    void jump()
    {
        auto dlg = make("RZ30");
        QSignalSpy jumps(dlg.get(), &faultDiagnosisDlg::jumpToFault);
        // Row 0 is 6706 with step 12 from element 9, and row 1 is 6101 without a step, so the two
        // rows cover both a jump and no jump.
        dlg->updateErrorInfoTable(list({0, 6101, 0, 0, 0, 0, 0, 6706, 0, 12}));
        dlg->onJumpBtnSlot(); // no current row: row 0
        QCOMPARE(jumps.count(), 1);
        QCOMPARE(jumps.first().first().toInt(), 12);
        dlg->errorTable()->setCurrentCell(1, 0); // 6101 has no step
        dlg->onJumpBtnSlot();
        QCOMPARE(jumps.count(), 1);
        // A negative step must not be sent out either, although the cell is filled; the count
        // stays at the one jump from the start.
        dlg->errorTable()->item(0, 2)->setText("-3");
        dlg->errorTable()->setCurrentCell(0, 0);
        dlg->onJumpBtnSlot();
        QCOMPARE(jumps.count(), 1);
    }

    void declinedRunLeavesTheControllerAlone()
    {
        auto dlg = make("RZ30");
        tvtest::ScriptedInteraction seam;
        // The answer is set before the slot is called because the question is asked and answered
        // inside that call.
        seam.answerButton(QMessageBox::No);
        dlg->onRunBtnSlot();
        QCOMPARE(seam.messageTexts(), QStringList{"Perform the Run operations?"});
        QCOMPARE(seam.shown().first().title, QString("Tip"));
        QVERIFY(dlg->isRunning()); // the reading stays paused, the state running
    }

    void startStopButton()
    {
        auto dlg = make("RZ30");
        dlg->updateErrorInfoTable(list({0, 6101, 0, 0, 0, 0, 0, 0, 0, 0}));
        // The same button stops and starts. Stopping darkens the power lamp and clears the rows,
        // so no old error is taken for a current one.
        dlg->onDgsStartOrStopBtnSlot();
        QVERIFY(!dlg->isRunning());
        QCOMPARE(dlg->powerLampStyle(), faultDiagnosisDlg::darkStyle());
        QCOMPARE(column(dlg->errorTable(), 1).first(), QString());
        // Lists arriving while stopped are ignored.
        dlg->updateErrorInfoTable(list({0, 6102, 0, 0, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(column(dlg->errorTable(), 1).first(), QString());
        dlg->onDgsStartOrStopBtnSlot();
        QVERIFY(dlg->isRunning());
        QCOMPARE(dlg->powerLampStyle(), faultDiagnosisDlg::greenStyle());
        dlg->close();
        QVERIFY(!dlg->isRunning());
        // Escape ends the reading too (it closes the dialog without a close event).
        dlg->showDiagnosis();
        QVERIFY(dlg->isRunning());
        QTest::keyClick(dlg.get(), Qt::Key_Escape);
        QVERIFY(!dlg->isRunning());
        QVERIFY(!dlg->isVisible());
    }

    // Kept as an artefact: the dialog with two errors (run under Xvfb by ctest).
    void screenshotWithTwoErrors()
    {
        auto dlg = make("RZ30");
        // The full mode is the larger form of the dialog, 400 high instead of the 250 of monitor
        // mode, so it is switched on before the window is shown and measured.
        dlg->beginFullMode();
        dlg->updateErrorInfoTable(list({0, 6101, 0, 0, 0, 0, 0, 6706, 0, 12}));
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        const QImage shot = dlg->grab().toImage();
        // 710 x 400, wider where the icon box's title and texts need it in this font.
        QCOMPARE(dlg->width(), qMax(710, dlg->layout()->totalMinimumSize().width()));
        QCOMPARE(dlg->height(), 400);
        // grab() returns device pixels while size() is in logical ones. At a ratio of 2 a dialog
        // of 710 x 400 gives an image of 1420 x 800.
        QCOMPARE(shot.size(), dlg->size() * dlg->devicePixelRatioF());
        const QString folder = qEnvironmentVariable("TOLVEX_ARTIFACT_DIR", QDir::tempPath());
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/diagnosis-two-errors.png");
        QVERIFY(shot.save(path));
        // Reading the file back shows that a complete image was written, which the result of
        // save() alone does not.
        QCOMPARE(QImage(path).size(), shot.size());
        QCOMPARE(column(dlg->errorTable(), 1).mid(0, 2), QStringList({"6706", "6101"}));
    }
};

TV_TEST_CLASS(TestFaultHelp)
TV_TEST_CLASS(TestFaultDiagnosis)
#include "tst_faultdiagnosis.moc"
