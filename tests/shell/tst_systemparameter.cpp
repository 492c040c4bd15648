// The system parameter dialog as the user reaches it: the project tree's "System
// Parameter" item, edits with the keyboard, Confirm or Cancel, and the values after
// the project was saved and opened again.
#include "shellfixture.h"

#include "actiondebug.h"
#include "actionfile.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "outputdock.h"
#include "programwnd.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "systemparameterdlg.h"
#include "ui_systemparameterdlg.h"

#include "parametersections.h"
#include "plc.h"
#include "systemparameterrules.h"
#include "project.h"
#include "scriptedinteraction.h"
#include "simthread.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSpinBox>
#include <QTest>

#include <functional>

namespace {

// Compared character by character with the message box text, so the line breaks and the space
// before "less" belong to it.
const QString kLatchWarning =
    QStringLiteral("The end value of the latch range is set to a value\n less than the starting "
                   "value.\nPlease keep the start value <= end value.");

// Reads the record held by specificPLC, not the dialog's widgets, so it shows what was really
// stored. It returns a separate record: a test can take one before an edit and compare it with
// another taken afterwards.
SystemParameter storedRecord()
{
    SystemParameter p;
    specificPLC::instance()->getSystemParameter(p);
    return p;
}

// Replaces the widget's content by key events, so validators and range checks act on each
// character as they do for a user; setText or setValue would skip the keystrokes. Selecting
// everything first makes the typed text replace the old value instead of being inserted into it.
void typeInto(QWidget *w, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->selectAll();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
        spin->selectAll();
    QTest::keyClicks(w, text);
}

} // namespace

// Each test function, and each data row of one, gets its own shell, project file and scripted
// answers from init(). The tests drive the dialog through clickSystemParameter() and judge the
// outcome by storedRecord(), so what the widgets show and what is stored are checked separately.
class TestSystemParameterDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<shelltest::Shell> m_shell;
    // Holds the answers queued for modal dialogs and the list of those shown. It is created after
    // the shell and released before it.
    std::unique_ptr<tvtest::ScriptedInteraction> m_ui;
    // The project file inside the shell's temporary home. It stays the same for the whole test, so
    // closing and reopening reads back what the save wrote.
    QString m_path;

    MainWindow &window() { return m_shell->window(); }
    ProjectTreeView &tree() { return *window().projectTreeDock()->getTreeView(); }

    // Opens m_path and waits until the main window is on screen, because the later clicks go to
    // positions in the laid-out tree. A failing check in this helper ends only the helper; the
    // calling test goes on to its next line.
    void openFixture()
    {
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
    }
    // A left click on the tree's "System Parameter" item; the dialog is handed to fill
    // and returns its result as the modal run would.
    void clickSystemParameter(const std::function<void(SystemParameterDlg &)> &fill)
    {
        // The answer has to be queued before the click, since the click runs the modal dialog and
        // does not return until the dialog is answered. fill is captured by copy, while whatever
        // the caller's lambda refers to must live until this method returns.
        m_ui->answerDialog([fill](QDialog *d) {
            auto *dlg = qobject_cast<SystemParameterDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            // Starts from a known result, so a fill that presses no button counts as Cancel, and a
            // test can tell a refused Confirm by the result still being Rejected.
            dlg->setResult(QDialog::Rejected);
            fill(*dlg);
            // Read after fill, so it carries whatever the Confirm or Cancel click inside fill has
            // set.
            return dlg->result();
        });
        const ProjectTreeModel *model = tree().getModel();
        QStandardItem *item = nullptr;
        // The search has to be recursive because a plain findItems looks only at the top level of
        // the model.
        const QList<QStandardItem *> found = model->findItems(
            QStringLiteral("System Parameter"), Qt::MatchExactly | Qt::MatchRecursive);
        if (!found.isEmpty())
            item = found.first();
        QVERIFY(item);
        // visualRect() gives viewport coordinates, so the item must be scrolled into view first;
        // otherwise its centre could lie outside the viewport and the click would miss.
        tree().scrollTo(item->index());
        QTest::mouseClick(tree().viewport(), Qt::LeftButton, {},
                          tree().visualRect(item->index()).center());
        // Shows that the click really opened a dialog. Without this check, a click that hit
        // nothing would skip fill and all the comparisons in it.
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(m_ui->shown().first().title, QString("System Parameter"));
    }
    // Saves, closes and opens the project again, so that the values read afterwards come from the
    // file and not from memory. The project must have a change to save: a test that made none
    // calls setProjectModified() first.
    void saveCloseReopen()
    {
        TV_TRIGGER(window().actionFile()->saveAction());
        // The save action goes grey once nothing is left to save, which shows that the save went
        // through.
        QVERIFY(!window().actionFile()->saveAction()->isEnabled());
        TV_TRIGGER(window().actionFile()->closeAction());
        // No project may remain in memory here, or the values found after reopening would prove
        // nothing about the file.
        QVERIFY(!project::instance());
        openFixture();
    }

private slots:
    // The simulation compiles the project's programs through their windows.
    void initTestCase() { registerProgramWindow(); }
    // The factory is set through a static function and would outlast this class, so it is replaced
    // by an empty one for whatever runs next in the same program.
    void cleanupTestCase() { MiddleWin::setWndFactory(WND_PROGRAM, {}); }
    // Runs before each test function and each data row. The shell comes first because the project
    // path lies in its home.
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        m_path = m_shell->home().path("projects/Plant.tvp");
        QVERIFY(shelltest::makeProject(m_path));
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
    }
    // Runs after a failed test too. The order is the reverse of init(): the scripted answers go
    // before the shell whose dialogs they serve.
    void cleanup()
    {
        m_ui.reset();
        m_shell.reset();
    }

    // A new capacity and comment share, confirmed, survive save and reopen.
    void confirmedValuesTravelWithProject()
    {
        openFixture();
        QCOMPARE(storedRecord().capacity, 64000);
        QStringList choices;
        // choices is filled in here and compared after the click. A failing QCOMPARE in the lambda
        // leaves only the lambda, so the result then stays Rejected unless Confirm was already
        // clicked.
        clickSystemParameter([&](SystemParameterDlg &dlg) {
            Ui_SystemParameterDlg &f = *dlg.form();
            for (int i = 0; i < f.capacityComboBox->count(); ++i)
                choices << f.capacityComboBox->itemText(i);
            QCOMPARE(f.capacityComboBox->currentText(), QString("64000"));
            QCOMPARE(f.stepLineEdit->text(), QString("64000"));
            // Up moves one entry towards the smaller capacities: 64000 to 32000, then to 16000.
            QTest::keyClick(f.capacityComboBox, Qt::Key_Up);
            QTest::keyClick(f.capacityComboBox, Qt::Key_Up);
            QCOMPARE(f.capacityComboBox->currentText(), QString("16000"));
            QCOMPARE(f.chunkLabel->text(), QString("Chunk (0~31)Chunk"));
            typeInto(f.chunkLineEdit, "99"); // the second 9 is beyond 31: refused
            QCOMPARE(f.chunkLineEdit->text(), QString("9"));
            // Two comment blocks make 100 comments, 50 for each block, and take 500 steps each
            // from the capacity: 16000 - 2 * 500 = 15000.
            typeInto(f.chunkLineEdit, "2");
            QCOMPARE(f.dotLineEdit->text(), QString("100"));
            QCOMPARE(f.stepLineEdit->text(), QString("15000"));
            // The start of the D range, which is stored as latchRanges[4].
            typeInto(f.regDStartSpinBox, "300");
            // Entry 9 of the list is X010, as the stored record shows after reopening.
            f.runInComboBox->setCurrentIndex(9);
            QTest::mouseClick(f.enterPushButton, Qt::LeftButton);
        });
        QCOMPARE(choices, QStringList({"2000", "4000", "8000", "16000", "32000", "64000"}));
        // Confirming a changed record marks the project as modified.
        QVERIFY(window().actionFile()->saveAction()->isEnabled());
        QCOMPARE(storedRecord().capacity, 16000);

        saveCloseReopen();
        const SystemParameter p = storedRecord();
        QCOMPARE(p.capacity, 16000);
        QCOMPARE(p.chunkCount, 2);
        QCOMPARE(p.programSteps, 15000);
        QCOMPARE(p.latchRanges[4].latchStart, 300);
        QCOMPARE(p.runInput, QString("X010"));

        // Simulating takes the capacity and the latch ranges with the program.
        QAction *simulating = window().actionDebug()->simulatingAction;
        // Checking the action starts the simulation. It stays checked only if the start succeeded,
        // so the output messages are printed when it did not.
        simulating->setChecked(true);
        QVERIFY2(simulating->isChecked(), qPrintable(window().outputDock()->messages().join('\n')));
        const simulaterThread *sim = simulaterThread::instance();
        QVERIFY(sim);
        // value() gives an empty string when the list is too short, so a missing parameter fails
        // the comparison instead of stopping the test program.
        QCOMPARE(sim->parameters().value(2), QString("16000"));
        // latch() is a flat list of start and end pairs in block order, so block 4 (D) begins at 2
        // * 4 = 8.
        QCOMPARE(sim->latch().mid(8, 2), QVector<int>({300, p.latchRanges[4].latchEnd}));
        simulating->setChecked(false);
        QVERIFY(!simulating->isChecked());

        // The dialog now has to show what was read from the file, on both of its pages.
        clickSystemParameter([](SystemParameterDlg &dlg) {
            Ui_SystemParameterDlg &f = *dlg.form();
            QCOMPARE(f.capacityComboBox->currentText(), QString("16000"));
            QCOMPARE(f.chunkLineEdit->text(), QString("2"));
            QCOMPARE(f.dotLineEdit->text(), QString("100"));
            QCOMPARE(f.regDStartSpinBox->value(), 300);
            QCOMPARE(f.runInComboBox->currentText(), QString("X010"));
            QTest::mouseClick(f.cancelPushButton, Qt::LeftButton);
        });
    }

    // The largest comment block count of each capacity step, as its label shows it, can
    // be typed; one more cannot.
    void largestChunkCountTyped_data()
    {
        QTest::addColumn<int>("steps"); // Up presses from 64000
        QTest::addColumn<QString>("capacity");
        QTest::addColumn<int>("largest");
        // The largest count leaves one block's worth of 500 steps to the program: 64000 / 500 - 1
        // = 127, 16000 / 500 - 1 = 31 and 2000 / 500 - 1 = 3.
        QTest::newRow("64000") << 0 << "64000" << 127;
        QTest::newRow("16000") << 2 << "16000" << 31;
        QTest::newRow("2000") << 5 << "2000" << 3;
    }
    void largestChunkCountTyped()
    {
        QFETCH(int, steps);
        QFETCH(QString, capacity);
        QFETCH(int, largest);
        openFixture();
        clickSystemParameter([&](SystemParameterDlg &dlg) {
            Ui_SystemParameterDlg &f = *dlg.form();
            for (int i = 0; i < steps; ++i)
                QTest::keyClick(f.capacityComboBox, Qt::Key_Up);
            QCOMPARE(f.capacityComboBox->currentText(), capacity);
            QCOMPARE(f.chunkLabel->text(), QStringLiteral("Chunk (0~%1)Chunk").arg(largest));
            typeInto(f.chunkLineEdit, QString::number(largest));
            QCOMPARE(f.chunkLineEdit->text(), QString::number(largest));
            // Only the refusal is checked, not what remains in the field after it, so the largest
            // count is typed once more before Confirm.
            typeInto(f.chunkLineEdit, QString::number(largest + 1));
            QVERIFY(f.chunkLineEdit->text() != QString::number(largest + 1));
            typeInto(f.chunkLineEdit, QString::number(largest));
            QTest::mouseClick(f.enterPushButton, Qt::LeftButton);
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
        });
        // The count was accepted by the field and also reached the stored record; the two are
        // separate steps.
        QCOMPARE(storedRecord().chunkCount, largest);
    }

    // A latch end below its start is refused with the warning, whichever row it is in;
    // nothing is stored and the dialog stays open until the row is in order.
    void latchWarning_data()
    {
        QTest::addColumn<QString>("row"); // the spin boxes' object name stem
        // Index into latchRanges: M, S, C 16-bit, C 32-bit and D are 0 to 4.
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<bool>("warns");
        QTest::newRow("M") << "regM" << 0 << 600 << 500 << true;
        QTest::newRow("S") << "regS" << 1 << 50 << 40 << true;
        QTest::newRow("C 16-bit") << "regC16" << 2 << 150 << 120 << true;
        QTest::newRow("C 32-bit") << "regC32" << 3 << 240 << 230 << true;
        QTest::newRow("D") << "regD" << 4 << 400 << 300 << true;
        // The limit case: a range of a single device is in order, so no warning may appear.
        QTest::newRow("D start = end") << "regD" << 4 << 300 << 300 << false;
    }
    void latchWarning()
    {
        QFETCH(QString, row);
        QFETCH(int, block);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(bool, warns);
        openFixture();
        // Taken before the dialog opens, to show later that a refused Confirm stored nothing and
        // that the other rows kept their ranges.
        const SystemParameter before = storedRecord();
        clickSystemParameter([&](SystemParameterDlg &dlg) {
            Ui_SystemParameterDlg &f = *dlg.form();
            f.tabWidget->setCurrentIndex(1);
            // The object names are built from the row's stem, for example "regM" + "StartSpinBox".
            // Renaming a spin box in the form makes findChild() return null and the check below
            // fail.
            auto *startBox = dlg.findChild<QSpinBox *>(row + "StartSpinBox");
            auto *endBox = dlg.findChild<QSpinBox *>(row + "EndSpinBox");
            QVERIFY(startBox && endBox);
            typeInto(startBox, QString::number(start));
            typeInto(endBox, QString::number(end));
            // Makes sure that the spin boxes took both numbers as typed. A value changed by a
            // box's own limits would no longer give the reversed range that the row is about.
            QCOMPARE(startBox->value(), start);
            QCOMPARE(endBox->value(), end);
            if (warns) {
                // Queued before the click on Confirm, because the warning is modal and the click
                // does not return until it is answered.
                m_ui->answerButton(QMessageBox::Yes);
                QTest::mouseClick(f.enterPushButton, Qt::LeftButton);
                QCOMPARE(dlg.result(), int(QDialog::Rejected));
                QVERIFY(storedRecord() == before);
                // Raises the end to the start, the smallest correction that puts the row in order,
                // so the second Confirm must go through.
                typeInto(endBox, QString::number(start));
            }
            QTest::mouseClick(f.enterPushButton, Qt::LeftButton);
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
        });
        const QList<tvtest::ScriptedInteraction::Shown> &shown = m_ui->shown();
        // The parameter dialog itself is counted as well: one entry without a warning, two with
        // it. The warning is at index 1 because it opened after the dialog.
        QCOMPARE(shown.size(), warns ? 2 : 1);
        if (warns) {
            QCOMPARE(shown.at(1).title, QString("Warning"));
            QCOMPARE(shown.at(1).text, kLatchWarning);
        }
        const SystemParameter after = storedRecord();
        QCOMPARE(after.latchRanges[block].latchStart, start);
        // The end equals the start in every row of the table: it was either corrected to the
        // start, or typed equal to it in the last row.
        QCOMPARE(after.latchRanges[block].latchEnd, start);
        for (int other = 0; other < LatchRangeTable::EntryCount; ++other) {
            if (other != block)
                QVERIFY(after.latchRanges[other] == before.latchRanges[other]);
        }
    }

    // Restore Defaults gives the model's ranges; Cancel discards the edit: the stored
    // record, the simulation, the next opening of the dialog and the save keep the
    // values as they were.
    void cancelledEditIsDiscarded()
    {
        openFixture();
        const SystemParameter before = storedRecord();
        // The edit below chooses 2000. If that were already the stored capacity, a Cancel that
        // wrongly stored the edit would go unnoticed.
        QVERIFY(before.capacity != 2000);
        const int dEnd = before.latchRanges[4].latchEnd;
        clickSystemParameter([](SystemParameterDlg &dlg) {
            Ui_SystemParameterDlg &f = *dlg.form();
            QCOMPARE(f.mRangLabel->text(), QString("0~1023"));
            QCOMPARE(f.regMStartSpinBox->maximum(), 1023);
            QTest::keyClick(f.capacityComboBox, Qt::Key_Home);
            QCOMPARE(f.capacityComboBox->currentText(), QString("2000"));
            f.tabWidget->setCurrentIndex(1);
            // One step down changes the end of the D range, so the edit to be discarded touches
            // both pages of the dialog.
            QTest::keyClick(f.regDEndSpinBox, Qt::Key_Down);
            QTest::mouseClick(f.cancelPushButton, Qt::LeftButton);
        });
        QVERIFY(storedRecord() == before);
        // The simulation, too, takes the settings as they were.
        QAction *simulating = window().actionDebug()->simulatingAction;
        simulating->setChecked(true);
        QVERIFY(simulating->isChecked());
        QCOMPARE(simulaterThread::instance()->parameters().value(2),
                 QString::number(before.capacity));
        simulating->setChecked(false);
        clickSystemParameter([&](SystemParameterDlg &dlg) {
            QCOMPARE(dlg.capacityText(), QString::number(before.capacity));
            // The values come as start and end pairs, so the end of block 4 is at 2 * 4 + 1 = 9.
            QCOMPARE(dlg.latchRangeValues().at(9), dEnd);
            QTest::mouseClick(dlg.form()->cancelPushButton, Qt::LeftButton);
        });
        // Gives saveCloseReopen() something to save although the record is unchanged.
        window().setProjectModified();
        saveCloseReopen();
        QVERIFY(storedRecord() == before);
    }

    // A section file whose values the model does not take, opened through File > Open:
    // the output names each value, the defaults apply (in the dialog and in what goes
    // to a controller, here the simulator), and a save keeps the file as it was.
    void valuesTheModelDoesNotTakeRefusedAtOpen_data()
    {
        // Index into the section's texts: 0 is the capacity, 1 the comment blocks, 14 the RUN
        // input. The latch bounds start at 4 as start and end pairs, so the start of D (block 4)
        // is at 4 + 2 * 4 = 12.
        QTest::addColumn<int>("text");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("said");
        // The largest 32-bit int still reads as a number, so it has to be refused by the range
        // check. The limit of 127 belongs to the default capacity of 64000.
        QTest::newRow("comment blocks beyond the capacity")
            << 1 << "2147483647"
            << "Comment blocks \"2147483647\": not within 0..127";
        // 900 and 100 each lie within M's 0..1023, so only the comparison of the two can refuse
        // them. The test sets the start of 900 itself.
        QTest::newRow("latch range reversed")
            << 5 << "100"
            << "Latch end of M \"100\": below the latch start 900";
        QTest::newRow("not a number") << 12 << "abc"
                                      << "Latch start of D \"abc\": not a number";
        QTest::newRow("latch beyond the area") << 13 << "9000"
                                               << "Latch end of D \"9000\": not within 0..511";
        QTest::newRow("capacity the model lacks")
            << 0 << "128000"
            << "Memory capacity \"128000\": not one of 2000, 4000, 8000, "
               "16000, 32000, 64000";
        QTest::newRow("RUN input not in the list")
            << 14 << "X020"
            << "RUN input \"X020\": not an input of the list";
    }
    void valuesTheModelDoesNotTakeRefusedAtOpen()
    {
        QFETCH(int, text);
        QFETCH(QString, value);
        QFETCH(QString, said);
        openFixture();
        const SystemParameter defaults = storedRecord();
        // Starting from the texts of a valid record leaves the row's value as the only cause of a
        // refusal.
        QStringList texts = sysparam::sectionTexts(defaults, true);
        TV_TRIGGER(window().actionFile()->closeAction());
        QVERIFY(!project::instance());
        if (text == 5)
            texts[4] = QStringLiteral("900");
        texts[text] = value;
        const QString folder = m_shell->home().path("section");
        QVERIFY(QDir().mkpath(folder));
        // The section is produced by the program's own writer and read back as bytes, so apart
        // from the chosen value it has the form of a saved one.
        QVERIFY(paramsections::writeSystemParameterSection(folder, QString(), texts));
        QFile written(paramsections::systemParameterPath(folder));
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        {
            // The block closes the container at its end, which writes out the appended data before
            // the project is opened again.
            QFile container(m_path);
            QVERIFY(container.open(QIODevice::Append));
            QDataStream out(&container);
            // An entry is its name followed by its data, both in QDataStream form. The spelling of
            // the name is part of the file format and has to stay as it is; the lookup at the end
            // of the test uses the same one.
            out << QStringLiteral("SystemParamter.syc") << bytes;
        }

        openFixture();
        const QStringList output = window().outputDock()->messages();
        // The heading appears once for the whole section, and the line naming the refused value is
        // a message of its own, matched in full.
        QVERIFY2(output.filter("hold values this controller does not take").size() == 1,
                 qPrintable(output.join('\n')));
        QVERIFY2(output.contains(said), qPrintable(output.join('\n')));
        // One refused value makes the whole record fall back to the defaults, not just that value.
        QVERIFY(storedRecord() == defaults);
        clickSystemParameter([&](SystemParameterDlg &dlg) {
            QCOMPARE(dlg.latchRangeValues().at(1), defaults.latchRanges[0].latchEnd);
            QCOMPARE(dlg.capacityText(), QString::number(defaults.capacity));
            QTest::mouseClick(dlg.form()->cancelPushButton, Qt::LeftButton);
        });
        QAction *simulating = window().actionDebug()->simulatingAction;
        simulating->setChecked(true);
        QVERIFY(simulating->isChecked());
        const simulaterThread *sim = simulaterThread::instance();
        QCOMPARE(sim->parameters().value(2), QString::number(defaults.capacity));
        QCOMPARE(sim->latch().mid(0, 2), QVector<int>({defaults.latchRanges[0].latchStart,
                                                       defaults.latchRanges[0].latchEnd}));
        simulating->setChecked(false);

        // Nothing was edited, so the project is marked modified to get a save. That save must
        // write the section's bytes back as read, instead of putting the defaults in their place.
        window().setProjectModified();
        TV_TRIGGER(window().actionFile()->saveAction());
        QVERIFY(!window().actionFile()->saveAction()->isEnabled());
        QCOMPARE(shelltest::memberData(m_path, "SystemParamter.syc"), bytes);
    }

    // A record changed elsewhere (an upload) is what the dialog shows and saves.
    void uploadedParametersShown()
    {
        openFixture();
        SystemParameterDlg *dlg = window().systemParameterDlg();
        QVERIFY(dlg);
        // Every latch bound the controller reports is taken, the D range's end too.
        specificPLC::instance()->takeSystemParameterList({"8000", "500", "1023", "500", "999",
                                                          "100", "199", "220", "255", "200", "450",
                                                          "3", "128"});
        // Three blocks give 3 * 50 = 150 comments and leave 8000 - 3 * 500 = 6500 steps.
        QCOMPARE(dlg->sectionTexts().mid(0, 4), QStringList({"8000", "3", "150", "6500"}));
        // The list to compare ends with the comment blocks; the RUN input is not part of it.
        QVERIFY(dlg->compareWithList(
            {"8000", "500", "1023", "500", "999", "100", "199", "220", "255", "200", "450", "3"}));
        QCOMPARE(dlg->latchRangeValues(),
                 QList<int>({500, 1023, 500, 999, 100, 199, 220, 255, 200, 450}));
        QCOMPARE(storedRecord().latchRanges[4].latchEnd, 450);
        // The way through the dialog must change the stored record as well as the widgets. One
        // block leaves 2000 - 500 = 1500 steps, and "136" is stored as X010.
        dlg->setParameterList({"2000", "0", "1023", "500", "999", "100", "199", "220", "255", "200",
                               "511", "1", "136"});
        QCOMPARE(storedRecord().capacity, 2000);
        QCOMPARE(storedRecord().programSteps, 1500);
        QCOMPARE(storedRecord().runInput, QString("X010"));
        QCOMPARE(dlg->capacityText(), QString("2000"));
    }
};
TV_TEST_CLASS(TestSystemParameterDialog)

// What each controller model offers: the capacity choices, the one "Restore Defaults"
// selects, and whether the comment share can be set at all.
class TestSystemParameterModels : public QObject
{
    Q_OBJECT
private slots:
    void capacitiesPerModel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QString>("restored");
        QTest::addColumn<bool>("commentShare");
        QTest::addColumn<QString>("stepUnit");
        const QStringList small{"2000", "4000", "8000", "16000", "32000"};
        const QStringList large = small + QStringList{"64000"};
        QTest::newRow("RZ10") << "RZ10" << small << "32000" << true << "Step";
        QTest::newRow("RZ12") << "RZ12" << small << "32000" << true << "Step";
        QTest::newRow("RZ15") << "RZ15" << small << "32000" << true << "Step";
        QTest::newRow("RZ20") << "RZ20" << large << "64000" << true << "Step";
        QTest::newRow("RZ30") << "RZ30" << large << "64000" << true << "Step";
        // These models have a single capacity, so there is nothing to choose, and their program
        // size is labelled in bytes.
        QTest::newRow("RZ50") << "RZ50/60TD" << QStringList{"1024000"} << "1024000" << false
                              << "Byte";
        QTest::newRow("RZ52") << "RZ52/60TD" << QStringList{"1024000"} << "1024000" << false
                              << "Byte";
        QTest::newRow("RZ60") << "RZ60/40TD" << QStringList{"4096000"} << "4096000" << false
                              << "Byte";
    }
    void capacitiesPerModel()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, choices);
        QFETCH(QString, restored);
        QFETCH(bool, commentShare);
        QFETCH(QString, stepUnit);
        shelltest::Shell shell;
        const QString path = shell.home().path("projects/Plant.tvp");
        QVERIFY(shelltest::makeProject(path, QString(), "0", {"MAIN"}, model));
        QVERIFY(shell.openThroughFileMenu(path));
        MainWindow &w = shell.window();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // A project without a section file holds the model's defaults.
        SystemParameter stored;
        specificPLC::instance()->getSystemParameter(stored);
        QCOMPARE(QString::number(stored.capacity), restored);

        // Declared after the shell and therefore destroyed before it, the same order that
        // cleanup() keeps in the class above.
        tvtest::ScriptedInteraction ui;
        // The answer below returns an int, and QCOMPARE leaves a function with a plain return, so
        // it cannot be used there. The values are collected in these variables and compared after
        // the click.
        QStringList offered;
        QString afterRestore, steps, unit;
        bool chunkShown = false, dotShown = false;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<SystemParameterDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            // isVisible() is true only when all parents are visible too, so the dialog has to be
            // shown before the fields are asked.
            dlg->show();
            Ui_SystemParameterDlg &f = *dlg->form();
            for (int i = 0; i < f.capacityComboBox->count(); ++i)
                offered << f.capacityComboBox->itemText(i);
            // Asked while the capacity page is in front; after the change of page below, the
            // fields would count as invisible for every model.
            chunkShown = f.chunkLineEdit->isVisible();
            dotShown = f.dotLineEdit->isVisible();
            unit = f.stepLabel->text();
            // Moves the capacity away from the default where there is a choice, so that Restore
            // Defaults has something to bring back. With a single entry it stays where it is.
            QTest::keyClick(f.capacityComboBox, Qt::Key_Home);
            f.tabWidget->setCurrentIndex(1);
            QTest::mouseClick(f.defaultPushButton, Qt::LeftButton);
            afterRestore = f.capacityComboBox->currentText();
            steps = f.stepLineEdit->text();
            QTest::mouseClick(f.cancelPushButton, Qt::LeftButton);
            return int(QDialog::Rejected);
        });
        ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
        const QList<QStandardItem *> found =
            tree->getModel()->findItems("System Parameter", Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY(!found.isEmpty());
        tree->scrollTo(found.first()->index());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualRect(found.first()->index()).center());
        // If the dialog had not opened, the collected values would still be empty; this check
        // reports that cause first.
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(offered, choices);
        QCOMPARE(afterRestore, restored);
        QCOMPARE(chunkShown, commentShare);
        QCOMPARE(dotShown, commentShare);
        QCOMPARE(unit, stepUnit);
        // The capacity itself is the program's share once no comment blocks are set.
        QCOMPARE(steps, restored);
    }
};
TV_TEST_CLASS(TestSystemParameterModels)

// The dialog as the user sees it over the main window, kept as system-parameter.png
// beside the test program.
class TestSystemParameterShot : public QObject
{
    Q_OBJECT
private slots:
    void dialogPng()
    {
        shelltest::Shell shell;
        const QString path = shell.home().path("projects/Plant.tvp");
        QVERIFY(shelltest::makeProject(path));
        QVERIFY(shell.openThroughFileMenu(path));
        MainWindow &w = shell.window();
        // A fixed size keeps the picture's dimensions independent of the window's default size.
        w.resize(1280, 760);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QStringList files;
        tvtest::ScriptedInteraction ui;
        ui.answerDialog([&files, &w](QDialog *d) {
            d->show();
            // Leaves files empty, so the check for two pictures after the click fails.
            if (!QTest::qWaitForWindowExposed(d))
                return int(QDialog::Rejected);
            auto *dlg = static_cast<SystemParameterDlg *>(d);
            dlg->form()->capacityComboBox->setCurrentText("16000");
            dlg->form()->chunkLineEdit->setText("2");
            // The capacity page, then the latch ranges (the dialog widens for them).
            for (const char *name : {"system-parameter.png", "system-parameter-latch.png"}) {
                // files is empty only in the first pass, so the first picture shows the capacity
                // page and the second the latch ranges.
                if (!files.isEmpty())
                    dlg->form()->tabWidget->setCurrentIndex(1);
                // Only for the picture: queued layout and paint settle (no check follows).
                QTest::qWait(tvtest::scaledMs(50));
                // Grabbing the main window does not include the dialog, which is a window of its
                // own. It is painted on top at its place on screen, converted to the main window's
                // coordinates.
                QPixmap shot = w.grab();
                QPainter painter(&shot);
                painter.drawPixmap(w.mapFromGlobal(d->mapToGlobal(QPoint())), d->grab());
                // The painter has to let go of the pixmap before it is saved.
                painter.end();
                files << QDir(QCoreApplication::applicationDirPath()).filePath(name);
                shot.save(files.last());
            }
            return int(QDialog::Rejected);
        });
        const QList<QStandardItem *> found =
            w.projectTreeDock()->getTreeView()->getModel()->findItems(
                "System Parameter", Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY(!found.isEmpty());
        ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualRect(found.first()->index()).center());
        QCOMPARE(files.size(), 2);
        // size() is 0 for a file that does not exist, so this covers a missing picture as well as
        // an empty one.
        for (const QString &file : qAsConst(files))
            QVERIFY(QFileInfo(file).size() > 0);
    }
};
TV_TEST_CLASS(TestSystemParameterShot)

#include "tst_systemparameter.moc"
