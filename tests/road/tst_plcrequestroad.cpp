// The PLC menu's small online requests where the user meets them, against the controller
// emulator over TCP: what a request reports is what the controller did.
#include "roadshell.h"

#include "actiondebug.h"
#include "actiongroups.h"
#include "actionplc.h"
#include "clockdlg.h"
#include "communication.h"
#include "faultdiagnosisdlg.h"
#include "faulthelp.h"
#include "mainwindow.h"
#include "plcstorageoperationdlg.h"
#include "tcpemulator.h"
#include "testregistry.h"
#include "testtiming.h"
#include "ui_clockdlg.h"
#include "ui_plcstorageoperationdlg.h"
#include "useraction.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QStatusBar>
#include <QPushButton>
#include <QTableWidget>
#include <QDateEdit>
#include <QTimeEdit>
#include <QTest>

using roadtest::RoadShell;
using tvemu::Controller;
using tvemu::ControllerConfig;

// Works the main window's PLC and debug requests against an emulated controller and compares what
// the user was shown with what the emulator holds. A typical test resets the controller to a
// model, seeds devices, opens a project of that model, queues an answer for the coming dialog and
// only then triggers the menu action. The queued answer runs while the dialog is up and does the
// clicking and waiting there. Its findings come back through captured locals, which are checked
// once the trigger has returned. All methods work through one shared road shell, built before and
// destroyed after each test function or data row.
class TestPlcRequestRoad : public QObject
{
    Q_OBJECT
    std::unique_ptr<RoadShell> m_road;

    MainWindow &window() { return m_road->window(); }

    // Gives a stopped controller with 32 points. The tests that use it call it before setting
    // devices or a password, so that their values land on the controller just configured.
    void startController(const QString &model)
    {
        ControllerConfig cfg;
        cfg.model = model;
        cfg.points = 32;
        cfg.running = false;
        m_road->controller().reset(cfg);
    }

    // PLC > Cleanup PLC Storage: the named boxes clicked, then Execute; what was shown
    // until the first answer came. enabled gets the boxes a user could click before
    // Execute.
    QStringList cleanStorage(const QStringList &boxes, QStringList *enabled = nullptr)
    {
        // Must exist before the action is triggered, because the dialog opens within the trigger
        // call and is worked by the answer queued here. It also collects the message texts that
        // become the result.
        tvtest::ScriptedInteraction ui;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<PLCStorageOperationDlg *>(d);
            // Another kind of dialog is turned away untouched, so Execute is never clicked and the
            // caller's comparison with the expected message fails.
            if (!dlg)
                return int(QDialog::Rejected);
            d->show();
            for (const QString &name : boxes) {
                auto *box = d->findChild<QCheckBox *>(name);
                // On the box's square, where a wide box takes a click whatever its text.
                QTest::mouseClick(box, Qt::LeftButton, {},
                                  QPoint(box->height() / 2, box->height() / 2));
            }
            // Gathered after the clicks, so the list describes the boxes as those clicks left
            // them. The isVisible test relies on the dialog having been shown above.
            for (QCheckBox *b : d->findChildren<QCheckBox *>())
                if (enabled && b->isVisible() && b->isEnabled())
                    *enabled << b->objectName();
            // The wait after this click ends at the first message or at the timeout. Its result
            // can be dropped, since a timeout leaves the message list empty and no data row
            // expects an empty list.
            QTest::mouseClick(dlg->form()->m_executeButton, Qt::LeftButton);
            (void)QTest::qWaitFor([&ui] { return !ui.messageTexts().isEmpty(); }, tvtest::waitMs());
            d->close();
            return int(QDialog::Rejected);
        });
        // The placeholder text returned on failure matches no expected message, so an action the
        // user cannot reach shows up as a failed comparison in the caller.
        if (!tvtest::triggerAsUserOrWarn(window().actionPlc()->cleanStorageAction))
            return {QStringLiteral("unreachable")};
        return ui.messageTexts();
    }

private slots:
    void init() { m_road = std::make_unique<RoadShell>(); }
    void cleanup() { m_road.reset(); }

    // The RZ10 series keeps no port configurations: their boxes cannot be ticked, and a
    // clean-up that would clear nothing is refused rather than reported as done.
    void storageCleanUpClearsWhatItReports_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("boxes");
        // The "said" and "cleared" columns are not fetched by the test function. QTEST looks them
        // up by name, so renaming one here means changing the string there too.
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QString>("cleared");
        QTest::newRow("RZ10 Ethernet alone") << "RZ10" << QStringList{"m_ethernetStorageCheck"}
                                             << QStringList{"Unscavenging options!"} << "";
        // The first two clicks land on boxes that are disabled for this model and change nothing.
        // Only the word box gets ticked, so the emulator must report "3" and nothing more.
        QTest::newRow("RZ10 ports with words")
            << "RZ10"
            << QStringList{"m_serialStorageCheck", "m_rs2StorageCheck", "m_wordStorageCheck"}
            << QStringList{"Clean PLC Storage Down !"} << "3";
        // The same box is named twice: the first click ticks it and the second takes the tick away
        // again, so Execute finds nothing selected and must refuse.
        QTest::newRow("RZ10 all, then none")
            << "RZ10" << QStringList{"m_PLCStorageCheck", "m_PLCStorageCheck"}
            << QStringList{"Unscavenging options!"} << "";
        QTest::newRow("RZ30 Ethernet alone") << "RZ30" << QStringList{"m_ethernetStorageCheck"}
                                             << QStringList{"Clean PLC Storage Down !"} << "6";
    }
    void storageCleanUpClearsWhatItReports()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, boxes);
        startController(model);
        QVERIFY(m_road->newProject(QStringLiteral("Clean"), model));
        QStringList enabled;
        // Has to come before the check of the cleared areas, because this call is what runs the
        // clean-up. It also fills the enabled list used below.
        QTEST(cleanStorage(boxes, &enabled), "said");
        QTEST(m_road->controller().clearedAreas(), "cleared");
        const bool ports = model != QLatin1String("RZ10");
        for (const char *box :
             {"m_ethernetStorageCheck", "m_serialStorageCheck", "m_rs2StorageCheck"})
            QCOMPARE(enabled.contains(QLatin1String(box)), ports);
        // Checked for both models. On the RZ10 the loop above expects three absences, which an
        // empty list would satisfy as well; this line proves that the boxes were really collected.
        QVERIFY(enabled.contains(QStringLiteral("m_wordStorageCheck")));
    }

    // A controller whose password encrypts the clock registers refuses the clock on every
    // way to it: PLC > Set Time, and "Time set" in Debug > Fault Diagnosis.
    void encryptedClockRefusedOnEveryWay_data()
    {
        QTest::addColumn<bool>("fromDiagnosis");
        QTest::addColumn<QStringList>("shown");
        // Written as call, title and text joined with colons, the form the test function builds.
        // The diagnosis entry below ends in a colon because that dialog is recorded with an empty
        // text.
        const QString refusal = QStringLiteral("message:Warning:Clock register has been "
                                               "encrypted.\nTo read and write, clear the "
                                               "password first.");
        QTest::newRow("PLC Set Time") << false << QStringList{refusal};
        QTest::newRow("diagnosis Time set")
            << true << QStringList{QStringLiteral("dialog:PLC Diagnosis:"), refusal};
    }
    void encryptedClockRefusedOnEveryWay()
    {
        QFETCH(bool, fromDiagnosis);
        startController(QStringLiteral("RZ30"));
        m_road->controller().setPassword(Controller::PasswordKey, QString(64, QLatin1Char('A')));
        QVERIFY(m_road->newProject(QStringLiteral("Clock"), QStringLiteral("RZ30")));
        tvtest::ScriptedInteraction ui;
        bool clicked = false;
        // Only the diagnosis way expects a dialog to work in. On the Set Time way the refusal must
        // be the sole thing shown, so a clock dialog opening there would add an entry and fail the
        // comparison.
        if (fromDiagnosis)
            ui.answerDialog([&clicked](QDialog *d) {
                d->show();
                // The click happens while the diagnosis window is still open, which is why the
                // refusal is expected after the dialog's own entry. If the button is not found,
                // clicked stays false and the check after the trigger fails.
                if (QPushButton *timeSet = shelltest::buttonOf(d, QStringLiteral("Time set"))) {
                    QTest::mouseClick(timeSet, Qt::LeftButton);
                    clicked = true;
                }
                return int(QDialog::Rejected);
            });
        QAction *action = fromDiagnosis ? window().actionDebug()->faultDiagnosisAction
                                        : window().actionPlc()->setTimeAction;
        QVERIFY(tvtest::triggerAsUserOrWarn(action));
        QCOMPARE(clicked, fromDiagnosis);
        QStringList shown;
        for (const tvtest::ScriptedInteraction::Shown &s : ui.shown())
            shown << s.call + ':' + s.title + ':' + s.text;
        QTEST(shown, "shown");
    }

    // Debug > PLC Diagnosis keeps its window for later openings: its error registers are
    // those of the project open now, not of the one open at the first opening. An RZ50
    // project after an RZ30 one lists the controller's module bus error; after a switch to
    // Chinese the window speaks Chinese.
    void diagnosisFollowsTheProjectAndLanguage()
    {
        startController(QStringLiteral("RZ30"));
        QVERIFY(m_road->newProject(QStringLiteral("First"), QStringLiteral("RZ30")));
        // Opens the diagnosis window, waits until the awaited text stands in a row, and returns
        // the title, the number of error registers and then the row texts, such as "PLC
        // Diagnosis", "10", "PLC hardware error". Each opening gets its own scripted interaction,
        // so nothing shown earlier counts.
        const auto openDiagnosis = [this](const QString &awaited) {
            tvtest::ScriptedInteraction ui;
            QStringList texts;
            QString title;
            int registers = -1;
            ui.answerDialog([&](QDialog *d) {
                auto *dlg = qobject_cast<faultDiagnosisDlg *>(d);
                if (!dlg)
                    return int(QDialog::Rejected);
                d->show();
                QTableWidget *table = dlg->errorTable();
                const auto rowTexts = [table] {
                    QStringList out;
                    // Rows without an item in column 3 are skipped, so the result holds only the
                    // texts present and not one entry for each row.
                    for (int r = 0; r < table->rowCount(); ++r)
                        if (QTableWidgetItem *item = table->item(r, 3))
                            out << item->text();
                    return out;
                };
                (void)QTest::qWaitFor([&] { return rowTexts().contains(awaited); },
                                      tvtest::waitMs());
                // Read again whether the wait succeeded or ran out, so a failing comparison prints
                // what the table really held.
                texts = rowTexts();
                registers = dlg->errorRegisters().size();
                title = dlg->windowTitle();
                d->close();
                return int(QDialog::Rejected);
            });
            if (!tvtest::triggerAsUserOrWarn(window().actionDebug()->faultDiagnosisAction))
                return QStringList{QStringLiteral("unreachable")};
            return QStringList{title, QString::number(registers)} + texts;
        };
        m_road->controller().setDevice(QStringLiteral("SD"), 8061, 6101);
        m_road->controller().setDevice(QStringLiteral("SM"), 8061, 1);
        QCOMPARE(openDiagnosis(QStringLiteral("PLC hardware error")),
                 QStringList({"PLC Diagnosis", "10", "PLC hardware error"}));

        // The shell and its main window stay the same while controller and project change. A
        // window still tied to the first project would report 10 registers here instead of 16.
        startController(QStringLiteral("RZ50"));
        m_road->controller().setDevice(QStringLiteral("SD"), 8420, 3002);
        QVERIFY(m_road->newProject(QStringLiteral("Second"), QStringLiteral("RZ50")));
        QCOMPARE(openDiagnosis(QStringLiteral("Module bus error")),
                 QStringList({"PLC Diagnosis", "16", "Module bus error"}));

        QVERIFY(roadtest::chooseLanguage(window(), 1));
        const QString chinese = QStringLiteral("模块总线错误");
        const QStringList inChinese = openDiagnosis(chinese);
        // The language goes back before the comparison, because a failing QCOMPARE leaves the
        // function at once and would skip the switch. That is why the result was stored first.
        window().switchLanguage(0);
        QCOMPARE(inChinese, QStringList({QStringLiteral("PLC诊断"), "16", chinese}));
    }

    // Debug > PLC Diagnosis on an RZ60 whose EtherCAT register SD8461 holds a slave
    // fault: the code's hundreds name the slave, its last digit the fault (1 vendor ID,
    // 2 product code). 311 is slave 3's vendor ID; 305 is no fault the help knows, so it
    // stays the register's own "EtherCAT error". Error Help on the row tells it, in
    // English and in Chinese.
    void etherCatSlaveFaultInTheDiagnosis_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("explained");
        QTest::addColumn<QString>("firmware");
        QTest::newRow("311, English") << 311 << 0 << "EtherCAT error"
                                      << "Slave 3 vendor ID mismatch"
                                      << "v1.35";
        // The empty explanation does not mean that no help opens: the fault line of the help
        // window is still compared, and only its explanation must be empty.
        QTest::newRow("305, English") << 305 << 0 << "EtherCAT error" << QString() << "v1.35";
        QTest::newRow("311, Chinese") << 311 << 1 << QStringLiteral("EtherCAT错误")
                                      << QStringLiteral("从站3厂商ID不匹配") << "v1.35";
        QTest::newRow("305, Chinese")
            << 305 << 1 << QStringLiteral("EtherCAT错误") << QString() << "v1.35";
        // Firmware before v1.08 keeps the RZ50 family's 16-bit map.
        QTest::newRow("311, English, v1.05") << 311 << 0 << "EtherCAT error"
                                             << "Slave 3 vendor ID mismatch"
                                             << "v1.05";
    }
    void etherCatSlaveFaultInTheDiagnosis()
    {
        QFETCH(int, code);
        QFETCH(int, language);
        QFETCH(QString, row);
        QFETCH(QString, explained);
        QFETCH(QString, firmware);
        // Configured here and not through startController because the firmware differs between
        // rows. The running state keeps the configuration's default.
        ControllerConfig cfg;
        cfg.model = QStringLiteral("RZ60");
        cfg.points = 32;
        cfg.firmware = firmware;
        m_road->controller().reset(cfg);
        m_road->controller().setDevice(QStringLiteral("SD"), 8461, code);
        // Reads the register back before any window is involved. If the chosen firmware's map did
        // not hold SD8461, the test would stop here and not later with a row that never appears.
        QCOMPARE(m_road->controller().device(QStringLiteral("SD"), 8461), qint64(code));
        QVERIFY(m_road->newProject(QStringLiteral("Slaves"), QStringLiteral("RZ60")));
        if (language != 0)
            QVERIFY(roadtest::chooseLanguage(window(), language));
        tvtest::ScriptedInteraction ui;
        // The starting texts tell apart the ways to fail: "no row" means the code never appeared
        // in the table, an empty text means its row had no description, and "no help" means the
        // help window was not reached.
        QString shownRow = QStringLiteral("no row");
        QString fault = QStringLiteral("no help");
        QString explain;
        const QString codeText = QString::number(code);
        // The diagnosis window, then the help window it opens.
        const std::function<int(QDialog *)> answer = [&](QDialog *d) {
            // One handler serves both windows. The help window opens from the click at the end of
            // the diagnosis branch, so this branch runs nested while that call is still waiting,
            // and writes into the same captured locals.
            if (auto *help = qobject_cast<faultHelp *>(d)) {
                fault = help->faultText();
                explain = help->explainText();
                return int(QDialog::Rejected);
            }
            auto *dlg = qobject_cast<faultDiagnosisDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            d->show();
            QTableWidget *table = dlg->errorTable();
            // Finds the row whose column 1 holds the code in decimal, or gives -1. The wait below
            // polls it until the diagnosis has filled the table.
            const auto rowOfCode = [table, codeText] {
                for (int r = 0; r < table->rowCount(); ++r)
                    if (QTableWidgetItem *item = table->item(r, 1))
                        if (item->text() == codeText)
                            return r;
                return -1;
            };
            if (QTest::qWaitFor([&] { return rowOfCode() >= 0; }, tvtest::waitMs())) {
                const int r = rowOfCode();
                shownRow = table->item(r, 3) ? table->item(r, 3)->text() : QString();
                QTableWidgetItem *cell = table->item(r, 1);
                const QRect place = table->visualItemRect(cell);
                // Picks the row before Error Help is pressed, as the help is about that row. The
                // rectangle is in viewport coordinates, so the click goes to the viewport; sent to
                // the table itself it would be shifted by the headers.
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, place.center());
                QPushButton *helpButton = nullptr;
                // The label is compared through the dialog's own translation, so the button is
                // found in the Chinese rows as well.
                for (QPushButton *b : d->findChildren<QPushButton *>())
                    if (b->text() == dlg->tr("Error Help"))
                        helpButton = b;
                if (helpButton)
                    QTest::mouseClick(helpButton, Qt::LeftButton);
            }
            d->close();
            return int(QDialog::Rejected);
        };
        // Queued twice because two dialogs are expected, the diagnosis and then the help. If the
        // code never appears, the second answer goes unused and the fault text keeps its starting
        // value.
        ui.answerDialog(answer);
        ui.answerDialog(answer);
        const bool reached =
            tvtest::triggerAsUserOrWarn(window().actionDebug()->faultDiagnosisAction);
        if (language != 0)
            window().switchLanguage(0);
        QVERIFY(reached);
        QCOMPARE(shownRow, row);
        // The help joins the code and the row's text with a colon and two spaces, as in "311:
        // EtherCAT error".
        QCOMPARE(fault, codeText + QStringLiteral(":  ") + row);
        QCOMPARE(explain, explained);
    }

    // The same fault on the status line while Debug > Monitoring runs on the RZ60: read
    // the way the help reads it.
    void etherCatSlaveFaultOnTheStatusLine_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("line");
        QTest::newRow("311, English") << 311 << 0 << "Warning: code 311 Slave 3 vendor ID mismatch";
        QTest::newRow("305, English") << 305 << 0 << "Warning: code 305 EtherCAT error";
        QTest::newRow("311, Chinese")
            << 311 << 1 << QStringLiteral("Warning: code 311 从站3厂商ID不匹配");
        QTest::newRow("305, Chinese")
            << 305 << 1 << QStringLiteral("Warning: code 305 EtherCAT错误");
    }
    void etherCatSlaveFaultOnTheStatusLine()
    {
        QFETCH(int, code);
        QFETCH(int, language);
        QFETCH(QString, line);
        startController(QStringLiteral("RZ60"));
        m_road->controller().setDevice(QStringLiteral("SD"), 8461, code);
        QVERIFY(m_road->newProject(QStringLiteral("Slaves"), QStringLiteral("RZ60")));
        if (language != 0)
            QVERIFY(roadtest::chooseLanguage(window(), language));
        QAction *monitoring = window().actionDebug()->monitoringAction;
        // Kept in a variable and verified only at the end, so that monitoring is stopped and the
        // language restored even when switching on failed.
        const bool on = tvtest::triggerAsUserOrWarn(monitoring) && monitoring->isChecked();
        // The trailing space makes the number match whole: "code 311 " is not found in a line
        // about code 3110. The Chinese rows expect the same English prefix, so one pattern serves
        // both languages.
        const QString codeText = QStringLiteral("code %1 ").arg(code);
        QString shown = QStringLiteral("no fault line");
        (void)QTest::qWaitFor(
            [&] {
                for (QLabel *l : window().statusBar()->findChildren<QLabel *>())
                    if (l->isVisible() && l->text().contains(codeText))
                        shown = l->text();
                return shown != QLatin1String("no fault line");
            },
            tvtest::waitMs());
        // The action is a toggle, so it is triggered again only while it is checked; otherwise
        // this would start monitoring instead of ending it.
        if (monitoring->isChecked())
            (void)tvtest::triggerAsUserOrWarn(monitoring);
        if (language != 0)
            window().switchLanguage(0);
        QVERIFY(on);
        QCOMPARE(shown, line);
    }

    // PLC > Set Time shows the controller's clock; a reply that holds no possible date
    // is said to be unreadable rather than leaving the computer's date to pass for it.
    void clockReadShownOrRefused_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("15 March 2024") << 3 << QStringList();
        QTest::newRow("month 13")
            << 13
            << QStringList{"The controller's clock could not be read: its reply holds no "
                           "possible date and time. The date and time shown are not the "
                           "controller's."};
    }
    void clockReadShownOrRefused()
    {
        QFETCH(int, month);
        QFETCH(QStringList, said);
        startController(QStringLiteral("RZ30"));
        // The words run second, minute, hour, day, month, two-digit year and a last word left at
        // 5. With month 3 they read 13:05:09 on 15 March 2024; with month 13 the date is
        // impossible.
        const int words[7] = {9, 5, 13, 15, month, 24, 5}; // SD8013..SD8019
        for (int i = 0; i < 7; ++i)
            m_road->controller().setDevice(QStringLiteral("SD"), 8013 + i, words[i]);
        QVERIFY(m_road->newProject(QStringLiteral("Clock"), QStringLiteral("RZ30")));
        tvtest::ScriptedInteraction ui;
        QDate shown;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<clockDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            d->show();
            (void)QTest::qWaitFor(
                [&] {
                    // Either outcome ends the wait: a message for the unreadable reply or the
                    // expected date for the good one. Without the first condition the month 13 row
                    // would run to the timeout.
                    return !ui.messageTexts().isEmpty() ||
                           dlg->form()->dateEdit->date() == QDate(2024, 3, 15);
                },
                tvtest::waitMs());
            shown = dlg->form()->dateEdit->date();
            d->close();
            return int(QDialog::Rejected);
        });
        QVERIFY(tvtest::triggerAsUserOrWarn(window().actionPlc()->setTimeAction));
        QTEST(ui.messageTexts(), "said");
        // Compares two truth values, so it checks both directions: month 3 must show 15 March
        // 2024, and month 13 must not.
        QCOMPARE(shown == QDate(2024, 3, 15), month == 3);
    }

    // The controller's clock read just before midnight runs on in the dialog into the
    // next day: Execute after midnight writes that day, not the one read.
    void clockWrittenPastMidnightTakesTheNextDay()
    {
        startController(QStringLiteral("RZ30"));
        // 23:59:58 on 15 March 2024, two seconds before midnight, so the dialog's clock passes
        // into the next day shortly after the read.
        const int words[7] = {58, 59, 23, 15, 3, 24, 5}; // SD8013..SD8019
        for (int i = 0; i < 7; ++i)
            m_road->controller().setDevice(QStringLiteral("SD"), 8013 + i, words[i]);
        QVERIFY(m_road->newProject(QStringLiteral("Clock"), QStringLiteral("RZ30")));
        tvtest::ScriptedInteraction ui;
        bool read = false;
        bool pastMidnight = false;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<clockDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            d->show();
            QTimeEdit *time = dlg->form()->timeEdit;
            // The date read has to be seen before the dialog's clock rolls over to the 16th, so
            // this poll must come first, directly after the dialog is shown.
            read =
                QTest::qWaitFor([&] { return dlg->form()->dateEdit->date() == QDate(2024, 3, 15); },
                                tvtest::waitMs());
            // Starting from 23:59:58, a time below 01:00 can only mean that midnight has passed.
            // It counts only once the read was seen, since the time shown before that is not the
            // controller's.
            pastMidnight = read && QTest::qWaitFor([&] { return time->time() < QTime(1, 0); },
                                                   tvtest::waitMs());
            // Execute is clicked only when the communication is idle, so that the write does not
            // meet the read's exchange still under way.
            read = read && QTest::qWaitFor([] { return !communication::instance()->isRunning(); },
                                           tvtest::waitMs());
            QTest::mouseClick(dlg->form()->m_executeButton, Qt::LeftButton);
            (void)QTest::qWaitFor([&] { return !ui.messageTexts().isEmpty(); }, tvtest::waitMs());
            d->close();
            return int(QDialog::Rejected);
        });
        QVERIFY(tvtest::triggerAsUserOrWarn(window().actionPlc()->setTimeAction));
        QVERIFY(read);
        QVERIFY(pastMidnight);
        QCOMPARE(ui.messageTexts(), QStringList{"Clock setting down"});
        // Day, month, year of the clock written.
        QCOMPARE(m_road->controller().clockWords().mid(3, 3), QVector<quint16>({16, 3, 24}));
        // Word 2 is the hour, 0 just after midnight. Minutes and seconds are left unchecked
        // because they depend on how long the test took.
        QCOMPARE(m_road->controller().clockWords().at(2), quint16(0));
    }

    // A clock set that loses a reply or the connection between the preset (SM8015 on) and
    // its release ends failed with the preset released: the controller's clock runs on.
    void clockSetReleasesThePresetOnEveryFailure_data()
    {
        QTest::addColumn<QString>("model");
        // Text for tvemu::parseFault: first the kind of fault, then the frame it strikes.
        // E10801A0E is the clock write and E80F60 the release of the preset.
        QTest::addColumn<QString>("fault");
        QTest::newRow("RZ30, no answer to the clock write") << "RZ30"
                                                            << "silence:E10801A0E";
        QTest::newRow("RZ50, no answer to the clock write") << "RZ50"
                                                            << "silence:E10801A0E";
        QTest::newRow("RZ30, link dropped at the clock write") << "RZ30"
                                                               << "drop:E10801A0E";
        // Here the clock write is answered and the release itself gets no reply. The set must
        // still be told as failed, and the relay must still end up released.
        QTest::newRow("RZ30, no answer to the release") << "RZ30"
                                                        << "silence:E80F60";
        QTest::newRow("RZ30, a data frame answering the clock write") << "RZ30"
                                                                      << "foreign:E10801A0E";
        QTest::newRow("RZ30, the controller away after the clock write")
            << "RZ30"
            << "reconnect:E10801A0E:::300";
    }
    void clockSetReleasesThePresetOnEveryFailure()
    {
        QFETCH(QString, model);
        QFETCH(QString, fault);
        startController(model);
        Controller &controller = m_road->controller();
        const int words[7] = {9, 5, 13, 15, 3, 24, 5}; // SD8013..SD8019
        for (int i = 0; i < 7; ++i)
            controller.setDevice(QStringLiteral("SD"), 8013 + i, words[i]);
        QVERIFY(m_road->newProject(QStringLiteral("Clock"), model));
        tvemu::Fault f;
        // Parsed out here because QVERIFY returns without a value on failure, which a handler
        // returning int cannot do. For the same reason the handler reports through read and
        // failures.
        QVERIFY(tvemu::parseFault(fault, f));
        tvtest::ScriptedInteraction ui;
        bool read = false;
        QStringList failures;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<clockDlg *>(d);
            if (!dlg) {
                // Titles of unexpected dialogs are kept for the failure message below, where they
                // explain why no clock result was told.
                failures << d->windowTitle();
                return int(QDialog::Rejected);
            }
            d->show();
            read =
                QTest::qWaitFor([&] { return dlg->form()->dateEdit->date() == QDate(2024, 3, 15); },
                                tvtest::waitMs());
            // The read's exchange ends after its reply is shown.
            read = read && QTest::qWaitFor([] { return !communication::instance()->isRunning(); },
                                           tvtest::waitMs());
            // Added only after the read's exchange has ended, so the fault can strike nothing but
            // the clock set that Execute starts.
            controller.addFault(f);
            dlg->form()->calendarWidget->setSelectedDate(QDate(2032, 1, 2));
            QTest::mouseClick(dlg->form()->m_executeButton, Qt::LeftButton);
            (void)QTest::qWaitFor(
                [&] {
                    // Waits for the message and for the end of the communication, because the
                    // checks below look at the last frames received and at the relay, which must
                    // be final by then.
                    return !ui.messageTexts().isEmpty() && !communication::instance()->isRunning();
                },
                tvtest::waitMs());
            d->close();
            return int(QDialog::Rejected);
        });
        QVERIFY(tvtest::triggerAsUserOrWarn(window().actionPlc()->setTimeAction));
        controller.clearFaults();
        QVERIFY(read);
        QVERIFY2(ui.messageTexts().contains(QStringLiteral("Clock setting failed")),
                 qPrintable(ui.messageTexts().join('\n') + failures.join('\n')));
        QVERIFY(!ui.messageTexts().contains(QStringLiteral("Clock setting down")));
        // Proves that the preset was sent at all. Without it the next check would also pass for a
        // set that failed before touching SM8015.
        QVERIFY(controller.receivedFrames().contains(QStringLiteral("E70F60")));
        QVERIFY2(!controller.forcedRelays().contains(8015), "the clock stands still");
        // The last release must come after the last preset. lastIndexOf gives -1 for a frame never
        // received, so a preset at index 4 with no release compares -1 with 4 and fails.
        QVERIFY(controller.receivedFrames().lastIndexOf(QStringLiteral("E80F60")) >
                controller.receivedFrames().lastIndexOf(QStringLiteral("E70F60")));
    }
};

TV_TEST_CLASS(TestPlcRequestRoad)
#include "tst_plcrequestroad.moc"
