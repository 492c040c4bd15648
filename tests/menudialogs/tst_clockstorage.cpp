// The clock and storage clean-up dialogs without a link: the request texts, the clock
// reply and the forms.
#include "clockdlg.h"
#include "menudialogstest.h"
#include "plcstorageoperationdlg.h"
#include "project.h"
#include "scriptedinteraction.h"
#include "testregistry.h"
#include "ui_clockdlg.h"
#include "ui_plcstorageoperationdlg.h"
#include "ui_warmstartdlg.h"

#include <QTest>

class TestClockStorage : public QObject
{
    Q_OBJECT
private slots:
    void clockRequest_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("request");
        // The fields are second, minute, hour, day, month, year and weekday, in hex without
        // leading zeros. 13:05:09 on Friday 15 March 2024 gives 9-5-d-f-3-18-5: 13 is d, 15 is f
        // and the year 24 is 18.
        QTest::newRow("friday") << QDate(2024, 3, 15) << QTime(13, 5, 9) << "CLOCK:9-5-d-f-3-18-5";
        // The year goes out as its last two digits, so 2100 is sent as 0, but the weekday is that
        // of the full date: 1 January 2100 is a Friday, 5.
        QTest::newRow("2100") << QDate(2100, 1, 1) << QTime(0, 0, 0) << "CLOCK:0-0-0-1-1-0-5";
        // Sunday is 7, not 0. 59 is 3b, 31 is 1f, and 23 is 17 both as the hour and as the year.
        QTest::newRow("sunday") << QDate(2023, 12, 31) << QTime(23, 59, 59)
                                << "CLOCK:3b-3b-17-1f-c-17-7";
    }
    void clockRequest()
    {
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QTEST(clockDlg::clockRequest(date, time), "request");
    }

    void clockReplyAndTicks()
    {
        mdtest::ModelScope scope;
        project::createInstance();
        project::instance()->setPLCModel("RZ30", "");
        clockDlg dlg;
        // The project is needed only while the dialog is built; the checks below read the model
        // name the form already holds.
        project::destroyInstance();
        QCOMPARE(dlg.windowTitle(), QString("PLC Clock Settings"));
        QCOMPARE(dlg.form()->m_toInterfaceLineEdit->text(), QString("CPU Module"));
        QCOMPARE(dlg.form()->m_typeLineEdit->text(), QString("RZ30"));
        QVERIFY(!dlg.form()->m_typeLineEdit->isEnabled());
        // After the name come year, month, day, hour, minute, second and weekday, here in decimal.
        // Year 0 is read as 2000, a leap year, so 29 February is valid and the tick after 23:59:59
        // must land on 1 March.
        dlg.onReadData({"Signal Read", "0", "2", "29", "23", "59", "59", "3"});
        QCOMPARE(dlg.form()->dateEdit->date(), QDate(2000, 2, 29));
        QCOMPARE(dlg.form()->calendarWidget->selectedDate(), QDate(2000, 2, 29));
        QCOMPARE(dlg.form()->timeEdit->time(), QTime(23, 59, 59));
        QCOMPARE(dlg.clockFace()->shownTime(), QTime(23, 59, 59));
        // Past midnight the clock goes on into the next day, the one Execute writes.
        dlg.updateTime();
        QCOMPARE(dlg.form()->timeEdit->time(), QTime(0, 0, 0));
        QCOMPARE(dlg.form()->dateEdit->date(), QDate(2000, 3, 1));
        QCOMPARE(dlg.form()->calendarWidget->selectedDate(), QDate(2000, 3, 1));
        dlg.updateTime();
        QCOMPARE(dlg.form()->dateEdit->date(), QDate(2000, 3, 1));
        // Replies of another size, or with impossible values, leave the fields alone.
        dlg.onReadData({"Signal Read", "1", "2", "3"});
        // This reply has the full eight elements, so it is the month 13, day 40 and hour 25 that
        // must get it refused, not its size.
        dlg.onReadData({"Signal Read", "1", "13", "40", "25", "0", "0", "1"});
        QCOMPARE(dlg.form()->dateEdit->date(), QDate(2000, 3, 1));
        dlg.selectedDateChangedSlot(QDate(2024, 3, 15));
        QCOMPARE(dlg.form()->dateEdit->date(), QDate(2024, 3, 15));
        // The clock face draws without a fault.
        QImage image(200, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        dlg.clockFace()->render(&image);
        // The face is painted over a white image, so a centre pixel that is no longer white proves
        // that something was drawn there.
        QVERIFY(image.pixelColor(100, 100) != QColor(Qt::white));
        if (qEnvironmentVariableIsSet("TOLVEX_ARTIFACT_DIR"))
            dlg.grab().save(qEnvironmentVariable("TOLVEX_ARTIFACT_DIR") + "/clock.png");
    }

    void storageRequest_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QString>("request");
        QTest::newRow("program word net")
            << "RZ30"
            << QStringList{"m_programStorageCheck", "m_wordStorageCheck", "m_ethernetStorageCheck"}
            << "STORAGE:PROGRAMWORDNET";
        // The box for the whole storage gives PLCALL alone; the byte box ticked with it adds
        // nothing to the text.
        QTest::newRow("all wins") << "RZ30"
                                  << QStringList{"m_byteStorageCheck", "m_PLCStorageCheck"}
                                  << "STORAGE:PLCALL";
        QTest::newRow("every box")
            << "RZ30" << QStringList{"m_programStorageCheck",  "m_wordStorageCheck",
                                     "m_byteStorageCheck",     "m_moduleStorageCheck",
                                     "m_ethernetStorageCheck", "m_serialStorageCheck",
                                     "m_rs2StorageCheck"}
            << "STORAGE:PROGRAMWORDBYTEMODULENETCOMRS2";
        // Boxes that do not apply to the model leave no part in the request even when code ticks
        // them, so only BYTE remains of the three.
        QTest::newRow("RZ10 drops the ports")
            << "RZ10"
            << QStringList{"m_byteStorageCheck", "m_serialStorageCheck", "m_rs2StorageCheck"}
            << "STORAGE:BYTE";
        QTest::newRow("nothing") << "RZ30" << QStringList{} << "";
    }
    void storageRequest()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, ticked);
        // The model must be set before the dialog exists, because the parts it offers and sends
        // depend on it.
        mdtest::ModelScope scope(model);
        PLCStorageOperationDlg dlg;
        for (const QString &name : ticked)
            dlg.findChild<QCheckBox *>(name)->setChecked(true);
        QTEST(dlg.storageRequest(), "request");
    }

    void storageForm()
    {
        mdtest::ModelScope scope("RZ10");
        PLCStorageOperationDlg dlg;
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QString("Cleanup PLC Storage"));
        QCOMPARE(dlg.form()->groupBox_3->title(), QString("Programe Storage "));
        QVERIFY(dlg.form()->m_moduleStorageCheck->isHidden());
        for (QCheckBox *b : dlg.findChildren<QCheckBox *>())
            QVERIFY(!b->isChecked());
        QCOMPARE(dlg.form()->m_fromInterfaceLineEdit->width(), 150);
        // Ticking the whole storage also ticks and locks the word box, but does not tick the
        // module box hidden for RZ10. Unticking it clears and unlocks the word box again.
        dlg.form()->m_PLCStorageCheck->setChecked(true);
        QVERIFY(dlg.form()->m_wordStorageCheck->isChecked());
        QVERIFY(!dlg.form()->m_wordStorageCheck->isEnabled());
        QVERIFY(!dlg.form()->m_moduleStorageCheck->isChecked());
        dlg.form()->m_PLCStorageCheck->setChecked(false);
        QVERIFY(!dlg.form()->m_wordStorageCheck->isChecked());
        QVERIFY(dlg.form()->m_wordStorageCheck->isEnabled());
        // Nothing ticked: told so, nothing sent.
        tvtest::ScriptedInteraction seam;
        dlg.executeSlot();
        QCOMPARE(seam.messageTexts(), QStringList{"Unscavenging options!"});
        QVERIFY(dlg.form()->m_executeButton->isEnabled());
    }

    void warmStartForm()
    {
        // The form is laid on a plain QDialog, so only its texts, sizes and start state are
        // checked. Equal minimum and maximum sizes keep the window fixed.
        QDialog dlg;
        Ui_WarmStartDlg form;
        form.setupUi(&dlg);
        QCOMPARE(dlg.windowTitle(), QString("Warm Start"));
        QCOMPARE(dlg.minimumSize(), QSize(520, 300));
        QCOMPARE(dlg.maximumSize(), QSize(520, 300));
        QVERIFY(!form.m_CheckClose->isChecked());
        QCOMPARE(form.label_4->text(), QString("Click \"Restart\" to begin"));
        QCOMPARE(form.m_BtnExecute->text(), QString("Restart"));
    }
};

TV_TEST_CLASS(TestClockStorage)
#include "tst_clockstorage.moc"
