// The module configuration dialog as the user reaches it: the project tree's "Module
// Config" item, types picked in the table, channel settings by a double click, CSV
// files, OK or Close, and the records after the project was saved and opened again.
#include "shellfixture.h"

#include "actionfile.h"
#include "mainwindow.h"
#include "moduleconfigchilddlg.h"
#include "moduleconfigdlg.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"

#include "plc.h"
#include "project.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "useraction.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTextCodec>
#include <QVector>

#include <functional>

namespace {

// The item's rectangle is in viewport coordinates, so the click goes to the viewport and not to
// the table. The cell must hold an item, and the table must be laid out, or there is no rectangle
// to hit.
void clickCell(QTableWidget *table, int row, int column)
{
    const QRect cell = table->visualItemRect(table->item(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
}

// The click comes first because typeCombo() takes no row: the current cell ties the choice to one.
// The text must be an exact entry of the list, since findText() gives -1 for an unknown one and
// the combo then ends up with nothing selected.
void pick(moduleConfigDlg &dlg, int row, const QString &type)
{
    clickCell(dlg.table(), row, 1);
    dlg.typeCombo()->setCurrentIndex(dlg.typeCombo()->findText(type));
}

// Columns 1 to 5 hold the type, the input count and first input register, then the output count
// and first output register, as in "4AI2AO", "4", "D7551", "2", "D7555". Column 0 is left out.
QStringList rowTexts(QTableWidget *table, int row)
{
    QStringList out;
    for (int c = 1; c < 6; ++c)
        out << table->item(row, c)->text();
    return out;
}

// The text must match exactly. With no match nothing is clicked and nothing is reported here, so a
// wrong name shows only in the caller's later checks.
void clickButton(QDialog &dlg, const QString &text)
{
    // findChildren() also descends into dialogs parented to this one. The window() test keeps a
    // button of the same text in such a dialog from being clicked.
    for (QPushButton *b : dlg.findChildren<QPushButton *>())
        if (b->text() == text && b->window() == &dlg)
            QTest::mouseClick(b, Qt::LeftButton);
}

// A radio button takes clicks on its indicator and text, at its left.
void clickRadio(QRadioButton *b)
{
    // The middle of a stretched button can lie to the right of its text, where a click does not
    // toggle it.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

// A double click on the row's input column, as the user gives it: press, release, then
// the second press that Qt reports as the double click.
void doubleClickRow(QTableWidget *table, int row)
{
    const QPoint at = table->visualItemRect(table->item(row, 2)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
}

// The range (or sensor) texts of the channels, "-" for a disabled channel.
QStringList channelTexts(moduleConfigChildDlg &c)
{
    // The result has kChannels entries in channel order, so a test compares the whole dialog at
    // once. A unipolar channel on 0-5 V that can also read a current gives "U 0V~5V +mA".
    QStringList out;
    for (int n = 0; n < moduleConfigChildDlg::kChannels; ++n) {
        // Tested first, so whatever the lists of a disabled channel still hold does not get into
        // the result.
        if (!c.channelBox(n)->isEnabled()) {
            out << QStringLiteral("-");
            continue;
        }
        QString text = c.rangeCombo(n)->currentText();
        // isVisibleTo() asks whether the button would show with its dialog, so the answer does not
        // depend on the dialog being on screen. A button that is checked but hidden for the module
        // type adds no prefix.
        if (c.unipolarButton(n)->isVisibleTo(&c) && c.unipolarButton(n)->isChecked())
            text.prepend(QStringLiteral("U "));
        if (c.currentLabel(n)->isVisibleTo(&c))
            text += QStringLiteral(" +mA");
        // The pointer is tested before use, so a channel without a wiring list simply adds
        // nothing.
        if (c.wiringCombo(n) && c.wiringCombo(n)->isVisibleTo(&c))
            text += QStringLiteral(" / ") + c.wiringCombo(n)->currentText();
        out << text;
    }
    return out;
}

} // namespace

// Each test runs on its own shell and its own project file. openFixture() loads the project, then
// clickModuleConfig() runs the test's steps inside the dialog, and what OK stored is read from
// specificPLC afterwards. Questions raised along the way are answered from m_ui, so an answer must
// be queued before the click that needs it.
class TestModuleConfigDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<shelltest::Shell> m_shell;
    // Holds the queued answers and a record of what was shown. pendingAnswers() at 0 proves that
    // each expected dialog really came up.
    std::unique_ptr<tvtest::ScriptedInteraction> m_ui;
    // The project file that init() creates and openFixture() opens, also for the second time after
    // a save and close.
    QString m_path;

    MainWindow &window() { return m_shell->window(); }

    void openFixture()
    {
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        // The tree is clicked with real mouse events at positions taken from its layout, so the
        // window has to be on screen first.
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
    }
    // The answer is queued before the click, and fill runs while the click is still being handled.
    // When this returns the dialog has ended, and the caller can look at the project's records.
    void clickModuleConfig(const std::function<void(moduleConfigDlg &)> &fill)
    {
        // Drops earlier answers and records, so that shown().first() below is this dialog. Answers
        // for questions raised inside the dialog must therefore be queued within fill; any queued
        // before this call would be lost.
        m_ui->clear();
        m_ui->answerDialog([fill](QDialog *d) {
            auto *dlg = qobject_cast<moduleConfigDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            // Stands until a button ends the dialog. If a check in fill fails, fill returns early,
            // no OK is clicked, and the dialog counts as rejected.
            dlg->setResult(QDialog::Rejected);
            // On screen, as the modal run has it: the table lays out its cells.
            dlg->show();
            if (!QTest::qWaitForWindowExposed(dlg))
                return int(QDialog::Rejected);
            fill(*dlg);
            // Passes on what the clicked button made of the dialog: OK gives Accepted, Close
            // leaves it rejected.
            return dlg->result();
        });
        ProjectTreeView *tree = window().projectTreeDock()->getTreeView();
        const QList<QStandardItem *> found = tree->getModel()->findItems(
            QStringLiteral("Module Config"), Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY(!found.isEmpty());
        // The item has to be inside the viewport before its rectangle is taken, or the click would
        // miss it.
        tree->scrollTo(found.first()->index());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualRect(found.first()->index()).center());
        // Checked straight after the click: an answer still waiting would mean that the item
        // opened no dialog.
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(m_ui->shown().first().title, QString("Module Config"));
    }

    // Answers the channel settings dialog the next double click opens: it is shown,
    // look sees it as loaded and may change it, and Confirm or Cancel ends it.
    void answerChannels(const std::function<void(moduleConfigChildDlg &)> &look, bool confirm)
    {
        // look and confirm are captured by value because the answer runs later, at the double
        // click, when this function has long returned.
        m_ui->answerDialog([look, confirm](QDialog *d) {
            auto *c = qobject_cast<moduleConfigChildDlg *>(d);
            if (!c)
                return int(QDialog::Rejected);
            c->setResult(QDialog::Rejected);
            c->show();
            if (!QTest::qWaitForWindowExposed(c))
                return int(QDialog::Rejected);
            look(*c);
            // Reached even when a check in look fails, since that only leaves look. The dialog is
            // thus still ended by its button.
            clickButton(*c, confirm ? QStringLiteral("Confirm") : QStringLiteral("Cancel"));
            return c->result();
        });
    }

private slots:
    // The shell comes first because its temporary home supplies the folder for the project file.
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        m_path = m_shell->home().path("projects/Plant.tvp");
        QVERIFY(shelltest::makeProject(m_path));
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
    }
    // Takes down in the reverse order of init(), so the shell closes with no scripted answers in
    // place.
    void cleanup()
    {
        m_ui.reset();
        m_shell.reset();
    }

    // Types picked in the table show their register areas and keep the chain rule;
    // OK confirms them into the project, which keeps them through save and reopen.
    void confirmedModulesTravelWithProject()
    {
        openFixture();
        clickModuleConfig([](moduleConfigDlg &dlg) {
            QTableWidget *t = dlg.table();
            QCOMPARE(rowTexts(t, 0), QStringList({"", "", "", "", ""}));
            pick(dlg, 0, "16DI16DO");
            QVERIFY(dlg.typeCombo()->isVisible());
            // Outputs follow the inputs: 16 inputs from D7501 put the first output at D7517.
            QCOMPARE(rowTexts(t, 0), QStringList({"16DI16DO", "16", "D7501", "16", "D7517"}));
            pick(dlg, 1, "4AI2AO");
            // The second row starts 50 registers after the first, at D7551 instead of D7501,
            // however many the first one uses. Its 4 inputs put the outputs at D7555.
            QCOMPARE(rowTexts(t, 1), QStringList({"4AI2AO", "4", "D7551", "2", "D7555"}));
            // No module may follow a gap, so "--" in row 2 also sets the rows below it; row 6
            // stands for them in the check.
            pick(dlg, 2, "--");
            QCOMPARE(t->item(6, 1)->text(), QString("--"));
            // Leaving the type column puts the combo away.
            clickCell(t, 0, 0);
            QVERIFY(!dlg.typeCombo()->isVisible());
            clickButton(dlg, "OK");
        });
        specificPLC *plc = specificPLC::instance();
        // A copy, so it can be compared with what the reopened project loads after this one is
        // closed.
        paramsections::ModuleRecords records = plc->moduleRecords();
        QCOMPARE(records[0].type, 0x0133);
        QCOMPARE(records[1].type, 0x0232);
        // A "--" row is stored as type 0, both the picked one and those filled in after it.
        QCOMPARE(records[2].type, 0);
        QCOMPARE(records[6].type, 0);
        // OK has to mark the project as changed, or the user could not save the new modules.
        QVERIFY(window().actionFile()->saveAction()->isEnabled());

        // Saved before closing, so that closing has no question to ask about unsaved changes.
        TV_TRIGGER(window().actionFile()->saveAction());
        TV_TRIGGER(window().actionFile()->closeAction());
        QVERIFY(!project::instance());
        openFixture();
        QVERIFY(specificPLC::instance()->moduleRecords() == records);
        // Edits closed without OK are gone; the records stay.
        clickModuleConfig([](moduleConfigDlg &dlg) {
            QCOMPARE(dlg.table()->item(1, 1)->text(), QString("4AI2AO"));
            // Up moves the current row, so row 1 is made current and its module is then expected
            // in row 0.
            dlg.table()->setCurrentCell(1, 0);
            clickButton(dlg, "Up");
            QCOMPARE(dlg.table()->item(0, 1)->text(), QString("4AI2AO"));
            clickButton(dlg, "Delete All");
            QCOMPARE(dlg.table()->item(0, 1)->text(), QString());
            clickButton(dlg, "Close");
        });
        QVERIFY(specificPLC::instance()->moduleRecords() == records);
    }

    // A double click on an analog or temperature row opens its channel settings; what
    // the user sets there is encoded into the row's words, confirmed with OK, saved
    // with the project and shown again after it was opened anew. Other rows open nothing,
    // and Cancel keeps the words.
    void channelSettingsTravelWithProject()
    {
        openFixture();
        clickModuleConfig([this](moduleConfigDlg &dlg) {
            QTableWidget *t = dlg.table();
            pick(dlg, 0, "16DI");
            pick(dlg, 1, "8AI");
            pick(dlg, 2, "4RTD");
            clickCell(t, 0, 0);

            // No channels on a digital module: nothing is asked.
            const int asked = m_ui->shown().size();
            // No answer is queued here on purpose: the count of shown dialogs must stay the same.
            doubleClickRow(t, 0);
            QCOMPARE(m_ui->shown().size(), asked);

            answerChannels(
                [](moduleConfigChildDlg &c) {
                    // A freshly picked 8AI has no words yet, and all eight channels show the first
                    // bipolar range.
                    QCOMPARE(channelTexts(c), QVector<QString>(8, "-10V~10V").toList());
                    QCOMPARE(c.rangeLabel(0)->text(), QString("Corresponding voltage:"));
                    // Unipolarity resets the range; 0-5 V also reads a current.
                    c.rangeCombo(0)->setCurrentIndex(2);
                    clickRadio(c.unipolarButton(0));
                    QCOMPARE(c.rangeCombo(0)->currentText(), QString("0V~10V"));
                    QVERIFY(!c.currentLabel(0)->isVisible());
                    c.rangeCombo(0)->setCurrentIndex(1);
                    QVERIFY(c.currentLabel(0)->isVisible());
                    clickRadio(c.unipolarButton(1));
                    c.rangeCombo(2)->setCurrentIndex(1);
                    // Channel 4 is the first one kept in the second word, so setting it proves
                    // that both words are written.
                    c.rangeCombo(4)->setCurrentIndex(2);
                    QCOMPARE(channelTexts(c),
                             QStringList({"U 0V~5V +mA", "U 0V~10V", "-5V~5V", "-10V~10V",
                                          "-2.5V~2.5V", "-10V~10V", "-10V~10V", "-10V~10V"}));
                },
                true);
            doubleClickRow(t, 1);
            QCOMPARE(m_ui->pendingAnswers(), 0);
            QCOMPARE(m_ui->shown().last().title, QString("Module Config"));

            // Checks the defaults before it changes anything. Run a second time after a Cancel, it
            // fails if the cancelled choices had reached the row.
            const auto setRtd = [](moduleConfigChildDlg &c) {
                QCOMPARE(c.rangeLabel(0)->text(), QString("RTD type:"));
                QVERIFY(!c.bipolarButton(0)->isVisible());
                QCOMPARE(channelTexts(c),
                         QStringList({"PT100 / Two line /Four line", "PT100 / Two line /Four line",
                                      "PT100 / Two line /Four line", "PT100 / Two line /Four line",
                                      "-", "-", "-", "-"}));
                for (int n = 0; n < 4; ++n) {
                    // Gives each channel a different sensor, entries 3 to 6, and alternates the
                    // wiring, so swapped channels or words would show.
                    c.rangeCombo(n)->setCurrentIndex(3 + n);
                    c.wiringCombo(n)->setCurrentIndex(n % 2 == 0 ? 1 : 0);
                }
            };
            // Cancelled, the row keeps its (no) words; confirmed, it takes them.
            answerChannels(setRtd, false);
            doubleClickRow(t, 2);
            answerChannels(setRtd, true);
            doubleClickRow(t, 2);
            QCOMPARE(m_ui->pendingAnswers(), 0);
            clickButton(dlg, "OK");
        });
        paramsections::ModuleRecords records = specificPLC::instance()->moduleRecords();
        QCOMPARE(records[0].type, 0x0130);
        // A digital module has no channels and so no settings words.
        QCOMPARE(records[0].count, 0);
        QCOMPARE(records[1].type, 0x0240);
        QCOMPARE(records[1].count, 2);
        // Each channel takes four bits, channel 0 the lowest: the range's index, plus 8 when
        // unipolar. Channel 0 is 8+1=9, channel 1 is 8+0=8, channel 2 is 1 and channel 3 is 0,
        // which gives 0x0189.
        QCOMPARE(records[1].words[0], 0x0189);
        // Channels 4 to 7 in the same way: index 2 on channel 4, the others at 0.
        QCOMPARE(records[1].words[1], 0x0002);
        QCOMPARE(records[2].type, 0x1230);
        QCOMPARE(records[2].count, 2);
        // For RTD modules the first word holds the sensor entries, 3, 4, 5 and 6 from the lowest
        // four bits up.
        QCOMPARE(records[2].words[0], 0x6543);
        // The second word holds the wiring: entry 1 on channels 0 and 2, entry 0 on channels 1 and
        // 3.
        QCOMPARE(records[2].words[1], 0x0101);

        TV_TRIGGER(window().actionFile()->saveAction());
        TV_TRIGGER(window().actionFile()->closeAction());
        openFixture();
        QVERIFY(specificPLC::instance()->moduleRecords() == records);
        clickModuleConfig([this](moduleConfigDlg &dlg) {
            answerChannels(
                [](moduleConfigChildDlg &c) {
                    // The same texts as were set before saving, now decoded from the words read
                    // out of the file.
                    QCOMPARE(channelTexts(c),
                             QStringList({"U 0V~5V +mA", "U 0V~10V", "-5V~5V", "-10V~10V",
                                          "-2.5V~2.5V", "-10V~10V", "-10V~10V", "-10V~10V"}));
                },
                false);
            doubleClickRow(dlg.table(), 1);
            answerChannels(
                [](moduleConfigChildDlg &c) {
                    QCOMPARE(channelTexts(c),
                             QStringList({"PT1000 / Three line", "NI100 / Two line /Four line",
                                          "NI120 / Three line", "NI1000 / Two line /Four line", "-",
                                          "-", "-", "-"}));
                },
                false);
            doubleClickRow(dlg.table(), 2);
            QCOMPARE(m_ui->pendingAnswers(), 0);
            clickButton(dlg, "Close");
        });
        QVERIFY(specificPLC::instance()->moduleRecords() == records);
    }

    // Export writes the table to a CSV file and Import reads it back; a damaged file
    // is refused with the reason and leaves the table as it was.
    void csvFilesThroughImportAndExport()
    {
        openFixture();
        const QString good = m_shell->home().path("modules.csv");
        const QString damaged = m_shell->home().path("damaged.csv");
        {
            // The inner block closes the file, so its content is written out before Import reads
            // it.
            QFile f(damaged);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("PLCType:,RZ30\r\nModule Config:\r\n1,4AI\r\n2,8TC,3210,65x3\r\n");
        }
        clickModuleConfig([&](moduleConfigDlg &dlg) {
            QTableWidget *t = dlg.table();
            pick(dlg, 0, "16DI");
            pick(dlg, 1, "8TC");
            answerChannels(
                [](moduleConfigChildDlg &c) {
                    // Entries 0 to 6 and then 0 again for channel 7, which makes the words 0x3210
                    // and 0x0654.
                    for (int n = 0; n < 8; ++n)
                        c.rangeCombo(n)->setCurrentIndex(n % 7);
                },
                true);
            doubleClickRow(t, 1);
            m_ui->answerText(good);
            clickButton(dlg, "Export");
            QVERIFY(QFile::exists(good));

            // Emptied first, so the rows seen after Import can only come from the file.
            clickButton(dlg, "Delete All");
            QCOMPARE(t->item(1, 1)->text(), QString());
            m_ui->answerText(good);
            clickButton(dlg, "Import");
            QCOMPARE(rowTexts(t, 0), QStringList({"16DI", "16", "D7501", "", ""}));
            QCOMPARE(rowTexts(t, 1), QStringList({"8TC", "8", "D7551", "", ""}));

            m_ui->answerText(damaged);
            clickButton(dlg, "Import");
            QCOMPARE(m_ui->messageTexts().last(),
                     QString("The file %1 was not imported. Line 4: the settings word \"65x3\" "
                             "is no hexadecimal number.")
                         .arg(damaged));
            QCOMPARE(rowTexts(t, 0), QStringList({"16DI", "16", "D7501", "", ""}));

            // A type the catalogue lacks would vanish at OK: refused as well.
            {
                QFile f(damaged);
                QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write("PLCType:,RZ30\r\nModule Config:\r\n1,4AI\r\n2,RZ-4AD,1\r\n");
            }
            m_ui->answerText(damaged);
            clickButton(dlg, "Import");
            QCOMPARE(m_ui->messageTexts().last(),
                     QString("The file %1 was not imported. Line 4: the module type \"RZ-4AD\" "
                             "is not known.")
                         .arg(damaged));
            QCOMPARE(rowTexts(t, 0), QStringList({"16DI", "16", "D7501", "", ""}));
            QCOMPARE(rowTexts(t, 1), QStringList({"8TC", "8", "D7551", "", ""}));
            QCOMPARE(m_ui->pendingAnswers(), 0);
            clickButton(dlg, "OK");
        });
        const paramsections::ModuleRecords records = specificPLC::instance()->moduleRecords();
        QCOMPARE(records[0].type, 0x0130);
        QCOMPARE(records[1].type, 0x2240);
        QCOMPARE(records[1].count, 2);
        QCOMPARE(records[1].words[0], 0x3210);
        QCOMPARE(records[1].words[1], 0x0654);
        QFile f(good);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Rows count from 1 in the file, words are hexadecimal without leading zeros (0x0654
        // becomes 654), and an empty row is still written as its number and a comma.
        QVERIFY(f.readAll().contains("\r\n1,16DI\r\n2,8TC,3210,654\r\n3,\r\n"));
    }

    // Import reads a module file as every table import does: any encoding its mark
    // names, UTF-8, GB2312; any line end; quoted cells. What it cannot read faithfully
    // is refused with the line, the table as it was.
    void csvImportEncodingsAndLineEnds_data()
    {
        // A row gives the file's raw bytes and the expected message, with %1 for the path. An
        // empty message means that the import must succeed, and such rows all describe 16DI and
        // 8TC with the words 3210 and 654.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal");
        // The project name is not ASCII, so the encodings really yield different bytes.
        const QString text = QString::fromUtf8("PLCType:,RZ30\r\nprojectName:,装配线\r\n"
                                               "writeTime:,2026-03-04 05:06:07 Wed\r\n"
                                               "Module Config:\r\n1,16DI\r\n2,8TC,3210,654\r\n"
                                               "3,\r\n");
        // Writes the mark and then each character as two bytes in the given order, whatever the
        // order of the machine: "P" (0x0050) becomes 50 00 in little endian and 00 50 in big
        // endian.
        const auto utf16 = [&text](QSysInfo::Endian order) {
            QByteArray out =
                order == QSysInfo::LittleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
            for (QChar c : text) {
                const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
                out.append(order == QSysInfo::LittleEndian ? low : high);
                out.append(order == QSysInfo::LittleEndian ? high : low);
            }
            return out;
        };
        QByteArray gb = QTextCodec::codecForName("GB2312")->fromUnicode(text);
        QTest::newRow("GB2312, CR LF") << gb << QString();
        QTest::newRow("UTF-8 without mark") << text.toUtf8() << QString();
        // The literal is split after the mark because a hex escape takes in every hex digit that
        // follows, and the "1" would become part of it. The row also shows that the header lines
        // may be absent.
        QTest::newRow("UTF-8 with mark, data lines only")
            << QByteArray("\xEF\xBB\xBF"
                          "1,16DI\r\n2,8TC,3210,654\r\n")
            << QString();
        QTest::newRow("UTF-16 LE") << utf16(QSysInfo::LittleEndian) << QString();
        QTest::newRow("UTF-16 BE") << utf16(QSysInfo::BigEndian) << QString();
        // replace() changes the array in place, so it works on a copy and gb stays intact for the
        // next row.
        QTest::newRow("LF only") << QByteArray(gb).replace("\r\n", "\n") << QString();
        QTest::newRow("CR only") << QByteArray(gb).replace("\r\n", "\r") << QString();
        QTest::newRow("no line end at the end")
            << QByteArray("Module Config:\r\n1,16DI\r\n2,8TC,3210,654") << QString();
        // A comma inside quotes does not split the cell, and a doubled quote stands for one.
        QTest::newRow("quoted cells")
            << QByteArray("\"projectName:\",\"Hall 2, line \"\"A\"\"\"\r\n\"1\",\"16DI\"\r\n"
                          "\"2\",\"8TC\",\"3210\",\"654\"\r\n")
            << QString();
        // Refused: the line numbers count every kind of line end.
        QTest::newRow("CR only, a damaged word")
            << QByteArray("PLCType:,RZ30\rModule Config:\r1,16DI\r2,8TC,3210,65x4\r")
            << "The file %1 was not imported. Line 4: the settings word \"65x4\" is no "
               "hexadecimal number.";
        // The message names the line where the quote opens, not the end of the file where the
        // search for its end stops.
        QTest::newRow("quote never closed")
            << QByteArray("Module Config:\n1,16DI\n2,\"8TC,3210\n")
            << "The file %1 could not be read.\nLine 3 opens a quoted cell that is never closed.";
        // The break belongs to the cell, and the line reported is the one on which the record
        // starts.
        QTest::newRow("a type cell holding a line break")
            << QByteArray("1,16DI\r\n2,\"8T\r\nC\",3210\r\n")
            << "The file %1 was not imported. Line 2: the module type \"8T\r\nC\" is not known.";
        // FF FE names an encoding only at the very start of a file; here it is plain data.
        QTest::newRow("bytes that are no text")
            << QByteArray("Module Config:\r\n1,16DI\r\n2,8TC,\xFF\xFE\xFF\r\n")
            << "The file %1 could not be read.\nLine 3 holds bytes that are not text.";
        // The length is given because a QByteArray built from the bare literal would end at the
        // zero byte.
        QTest::newRow("a zero byte")
            << QByteArray("1,16DI\r\n2,8TC\0\r\n", 17)
            << "The file %1 could not be read.\nLine 2 holds a NUL character.";
        // About 20 KB, far below the size limit, so it is the line count that refuses it.
        QTest::newRow("too many lines")
            << QByteArray("1,16DI\r\n") + QByteArray(20000, '\n')
            << "The file %1 could not be read.\nThe text holds more than 10000 lines.";
        // Only two lines, but 8 bytes over 1 MB, so the size alone refuses it.
        QTest::newRow("too large")
            << QByteArray("1,16DI\r\n") + QByteArray(1024 * 1024, ' ')
            << "The file %1 could not be read.\nThe file is larger than 1 MB.";
    }
    void csvImportEncodingsAndLineEnds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        const QString path = m_shell->home().path("modules.csv");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(bytes), qint64(bytes.size()));
        }
        openFixture();
        clickModuleConfig([&](moduleConfigDlg &dlg) {
            QTableWidget *t = dlg.table();
            // Row 1 stays empty between two modules, so a refused import that touched one of the
            // first three rows would be noticed.
            pick(dlg, 0, "4AI");
            pick(dlg, 2, "16DO");
            m_ui->answerText(path);
            clickButton(dlg, "Import");
            QCOMPARE(m_ui->pendingAnswers(), 0);
            if (!refusal.isEmpty()) {
                QCOMPARE(m_ui->messageTexts(), QStringList{refusal.arg(path)});
                // Several refused files begin with a valid 16DI line, yet row 0 must still show
                // 4AI.
                QCOMPARE(rowTexts(t, 0), QStringList({"4AI", "4", "D7501", "", ""}));
                QCOMPARE(rowTexts(t, 1).first(), QString());
                QCOMPARE(rowTexts(t, 2).first(), QString("16DO"));
            } else {
                QCOMPARE(m_ui->messageTexts(), QStringList());
                QCOMPARE(rowTexts(t, 0), QStringList({"16DI", "16", "D7501", "", ""}));
                QCOMPARE(rowTexts(t, 1), QStringList({"8TC", "8", "D7551", "", ""}));
            }
            clickButton(dlg, "OK");
        });
        // The remaining checks are for the imported modules, which a refused file does not bring
        // in.
        if (!refusal.isEmpty())
            return;
        const paramsections::ModuleRecords records = specificPLC::instance()->moduleRecords();
        QCOMPARE(records[0].type, 0x0130);
        QCOMPARE(records[0].count, 0);
        QCOMPARE(records[1].type, 0x2240);
        QCOMPARE(records[1].count, 2);
        QCOMPARE(records[1].words[0], 0x3210);
        QCOMPARE(records[1].words[1], 0x0654);
    }
};
TV_TEST_CLASS(TestModuleConfigDialog)

// The channel settings dialog alone: what each module type loads from its words, what
// Confirm makes of it, and that nothing of an earlier row carries over.
class TestModuleChannels : public QObject
{
    Q_OBJECT

    using Load = QPair<QString, QList<int>>;

private slots:
    void loadAndConfirm_data()
    {
        // The loads are made one after another in the same dialog. The texts and words expected
        // are those of the last load.
        QTest::addColumn<QList<Load>>("loads");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QList<int>>("confirmed");
        const QStringList eightAi{"U 0V~5V +mA", "U 0V~10V", "-5V~5V",   "-10V~10V",
                                  "-2.5V~2.5V",  "-10V~10V", "-10V~10V", "-10V~10V"};
        const QStringList fourAiPlain{"-10V~10V", "-10V~10V", "-10V~10V", "-10V~10V",
                                      "-",        "-",        "-",        "-"};
        QTest::newRow("8AI") << QList<Load>{{"8AI", {0x0189, 0x0002}}} << eightAi
                             << QList<int>{0x0189, 0x0002};
        // Four analog channels at four bits each fit one word, so Confirm gives a single 0 even
        // though no word was loaded.
        QTest::newRow("4AI without words")
            << QList<Load>{{"4AI", {}}} << fourAiPlain << QList<int>{0};
        // 0x9999 makes channels unipolar with a current reading; none of that may remain when a
        // 4AI without words follows.
        QTest::newRow("4AI after a unipolar 8AI")
            << QList<Load>{{"8AI", {0x9999, 0x9999}}, {"4AI", {}}} << fourAiPlain << QList<int>{0};
        // 0xA is 8 for unipolar plus 2 for the third range, 0V~2.5V, which has no current reading.
        QTest::newRow("4AI2AO") << QList<Load>{{"4AI2AO", {0x000A}}}
                                << QStringList{"U 0V~2.5V", "-10V~10V", "-10V~10V", "-10V~10V",
                                               "-",         "-",        "-",        "-"}
                                << QList<int>{0x000A};
        // The lowest four bits are channel 0, so 0x0123 reads as 3, 2, 1, 0: E, T, K, J. A 4TC
        // gives back two words, the second 0, although one was loaded.
        QTest::newRow("4TC after 8TC")
            << QList<Load>{{"8TC", {0x3210, 0x6543}}, {"4TC", {0x0123}}}
            << QStringList{"E", "T", "K", "J", "-", "-", "-", "-"} << QList<int>{0x0123, 0};
        QTest::newRow("8TC after 4TC")
            << QList<Load>{{"4TC", {0x0123}}, {"8TC", {0x3210, 0x6543}}}
            << QStringList{"J", "K", "T", "E", "E", "R", "S", "N"} << QList<int>{0x3210, 0x6543};
        QTest::newRow("4RTD") << QList<Load>{{"4RTD", {0x6543, 0x0101}}}
                              << QStringList{"PT1000 / Three line",
                                             "NI100 / Two line /Four line",
                                             "NI120 / Three line",
                                             "NI1000 / Two line /Four line",
                                             "-",
                                             "-",
                                             "-",
                                             "-"}
                              << QList<int>{0x6543, 0x0101};
        // Values no list item names (words this dialog did not make) show the first item.
        QTest::newRow("unnamed values")
            << QList<Load>{{"8TC", {0x00F7, 0}}}
            << QStringList{"J", "J", "J", "J", "J", "J", "J", "J"} << QList<int>{0, 0};
    }
    void loadAndConfirm()
    {
        QFETCH(QList<Load>, loads);
        QFETCH(QStringList, shown);
        QFETCH(QList<int>, confirmed);
        moduleConfigChildDlg c(nullptr);
        c.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        // The dialog is not rebuilt between loads, so anything an earlier module type left behind
        // would appear in the texts or the words.
        for (const Load &l : loads)
            c.loadSettings(l.first, l.second);
        QCOMPARE(channelTexts(c), shown);
        clickButton(c, QStringLiteral("Confirm"));
        QCOMPARE(c.result(), int(QDialog::Accepted));
        // Confirm encodes what the lists show, not what was loaded: 0x00F7 has no matching
        // entries, shows the first ones and comes back as 0.
        QCOMPARE(c.resultWords(), confirmed);
    }
};
TV_TEST_CLASS(TestModuleChannels)

#include "tst_moduleconfig.moc"
