// How the three transfer dialogs read the library's status lists while a transfer runs:
// parts counted down, result lines and current lines, the end word, lists ignored.
#include "commonfunctions.h"
#include "communication.h"
#include "menuplcwritedialog.h"
#include "plc.h"
#include "plcreadjob.h"
#include "readprojectdlg.h"
#include "scriptedinteraction.h"
#include "testregistry.h"
#include "transferprogressdlg.h"
#include "transfertest.h"
#include "verifyprojectdlg.h"

#include <QCheckBox>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QTextEdit>

using transfertest::ProjectScope;

// QTest data columns store their values through the metatype system; this declares a sequence of
// status lists as such a value.
Q_DECLARE_METATYPE(QList<QStringList>)

namespace {

// What the user would see after the lists were taken, copied by value. The dialogs live only
// inside the branches of readAndVerify(), while the comparisons come after them.
struct Seen
{
    QString steps;
    int subStep = 0;
    QString current;
    QString results;
    bool closed = false;
};

// Reads the texts and the bar from the progress window, but takes closed from the result of the
// transfer dialog that owns it: Accepted means the run ended as complete. The braces fill Seen in
// the order its fields are declared.
Seen seen(const TransferProgressDlg &w, const QDialog &owner)
{
    return {w.stepLabel()->text(), w.subStepBar()->value(), w.currentLineField()->text(),
            w.resultArea()->toPlainText(), owner.result() == QDialog::Accepted};
}

} // namespace

// The cases pass status lists straight to the job's takeStatus(), in the place of a running
// transfer, and then read the widgets of the progress window.
class TestStatusLines : public QObject
{
    Q_OBJECT
private slots:
    // The same lists go through the verify and the read dialog. The expectations differ only for
    // the end word, which closes both but moves the step label and bar only when reading.
    void readAndVerify_data()
    {
        QTest::addColumn<bool>("verify");
        QTest::addColumn<QList<QStringList>>("lists");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("subStep"); // -1: untouched
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("results");
        QTest::addColumn<bool>("closed");
        using L = QList<QStringList>;
        for (bool verify : {false, true}) {
            const QByteArray d = verify ? "verify: " : "read: ";
            // A finished part adds one to the count, fills the bar and goes to the result area as
            // a line of its own; the current line stays empty.
            QTest::newRow(d + "a part done")
                << verify << L{{"Read Program  Successful!", "1"}} << "1/2" << 10 << ""
                << "Read Program  Successful!\n"
                << false;
            // The bar shows the fraction in tenths with the rest dropped: 0.35 gives 3. No part is
            // finished, so the count stays at 0/2.
            QTest::newRow(d + "the current action")
                << verify << L{{"Read Program!", "0.35"}} << "0/2" << 3 << "Read Program!"
                << "" << false;
            // The second list is empty, so takeStatus() has to cope with a list that has no first
            // element.
            QTest::newRow(d + "password words change nothing")
                << verify << L{{"PLC_URV_VIIXXUMO"}, {}} << "" << -1 << ""
                << "" << false;
            // Reading jumps to 2/2 and a full bar even though no part was reported done before.
            QTest::newRow(d + "the end word alone")
                << verify << L{{"OVER"}} << (verify ? "" : "2/2") << (verify ? -1 : 10) << ""
                << "" << true;
            // The end word counts in the second position too. Reading still records the line in
            // front of it; verifying drops that line.
            QTest::newRow(d + "the end word among others")
                << verify << L{{"Read Config  Successful!", "OVER"}} << (verify ? "" : "2/2")
                << (verify ? -1 : 10) << "" << (verify ? "" : "Read Config  Successful!\n") << true;
        }
    }
    void readAndVerify()
    {
        QFETCH(bool, verify);
        QFETCH(QList<QStringList>, lists);
        QFETCH(QString, steps);
        QFETCH(int, subStep);
        QFETCH(QString, current);
        QFETCH(QString, results);
        QFETCH(bool, closed);
        ProjectScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.40"));
        tvtest::ScriptedInteraction ui;
        Seen s;
        if (verify) {
            verifyProjectDlg dlg(nullptr);
            // Both parts chosen; without a link the run stops once they are counted.
            dlg.paramAndProgramSlot();
            // Has to come before the lists: it counts the chosen parts, and the step count checked
            // next depends on it.
            dlg.startVerify();
            QCOMPARE(dlg.stepCount(), 2);
            // Supplies the 2 in "1/2". It does not write the label itself, as the password row
            // expects an empty label after this call.
            dlg.progressWindow()->setTotalSteps(2);
            for (const QStringList &l : lists)
                dlg.job()->takeStatus(l);
            s = seen(*dlg.progressWindow(), dlg);
        } else {
            readProjectDlg dlg(QStringLiteral("Read Program"), nullptr);
            // Two parts selected; without a link the run stops once they are counted.
            dlg.checkBox(readProjectDlg::Com0Modbus)->click();
            dlg.checkBox(readProjectDlg::ParamBox)->click();
            dlg.validationSlot(1);
            QCOMPARE(dlg.partCount(), 2);
            dlg.progressWindow()->setTotalSteps(2);
            for (const QStringList &l : lists)
                dlg.job()->takeStatus(l);
            s = seen(*dlg.progressWindow(), dlg);
            // Only the end word may bring up the completion message; a finished part or a current
            // action must stay silent.
            QCOMPARE(ui.messageTexts(), closed ? QStringList{"Upload complete ."} : QStringList());
        }
        QCOMPARE(s.steps, steps);
        // A QProgressBar reports -1 until it is given a value, which is how an untouched bar is
        // told from one set to 0.
        QCOMPARE(s.subStep, subStep);
        QCOMPARE(s.current, current);
        QCOMPARE(s.results, results);
        QCOMPARE(s.closed, closed);
    }

    // Only the COM0 Modbus RTU table selected: pattern 0x8000, one part, no password step.
    void readPatternOfOneTable()
    {
        ProjectScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.40"));
        tvtest::ScriptedInteraction ui;
        readProjectDlg dlg(QStringLiteral("Read Program"), nullptr);
        dlg.checkBox(readProjectDlg::Com0Modbus)->click();
        // One of the two ports is not enough to tick the group box.
        QCOMPARE(dlg.checkBox(readProjectDlg::Com0Box)->isChecked(), false);
        dlg.readProgramSlot(); // no link: the upload itself cannot start
        // Still 0 after readProgramSlot(), so the 0x8000 below is the work of validationSlot(1).
        QCOMPARE(dlg.readPattern(), 0);
        dlg.validationSlot(1);
        QCOMPARE(dlg.readPattern(), 0x8000);
        QCOMPARE(dlg.partCount(), 1);
        QVERIFY(ui.messageTexts().isEmpty());
    }

    // The read dialog's COM group: the group box moves both ports; a port moves only the
    // group box.
    void readComGroup()
    {
        ProjectScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.40"));
        readProjectDlg dlg(QStringLiteral("Read Program"), nullptr);
        using R = readProjectDlg;
        dlg.checkBox(R::Com0Box)->click();
        QVERIFY(dlg.checkBox(R::Com0Protocol)->isChecked());
        QVERIFY(dlg.checkBox(R::Com0Modbus)->isChecked());
        QVERIFY(dlg.checkBox(R::Com0Box)->isChecked());
        // This click unticks the protocol, which the group click had ticked. The group box drops
        // with it, but its change must not run back down and clear the Modbus box.
        dlg.checkBox(R::Com0Protocol)->click();
        QVERIFY(!dlg.checkBox(R::Com0Box)->isChecked());
        QVERIFY(dlg.checkBox(R::Com0Modbus)->isChecked());
    }

    // Lines of the write dialog. Rows marked -1 expect the list to leave the bar, the current line
    // and the results as they were.
    void writeProgressLines_data()
    {
        QTest::addColumn<QList<QStringList>>("lists");
        QTest::addColumn<int>("subStep"); // -1: untouched
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("results");
        using L = QList<QStringList>;
        QTest::newRow("a part written") << L{{" Program write successful!", "1"}} << 10 << ""
                                        << " Program write successful!\n";
        // A failed part also goes to the result area, although its fraction is below 1; the bar
        // shows 5 for 0.55.
        QTest::newRow("a part failed") << L{{" Program write fails!", "0.55"}} << 5 << ""
                                       << " Program write fails!\n";
        QTest::newRow("the current action")
            << L{{"Begin to write!", "0.5"}} << 5 << "Begin to write!"
            << "";
        // Has the same shape as a finished part, a text and "1", yet it must not reach the bar or
        // the results.
        QTest::newRow("a line of PLC words") << L{{"PLC something", "1"}} << -1 << ""
                                             << "";
        QTest::newRow("STOP question while not asked") << L{{"PLC run to stop"}} << -1 << ""
                                                       << "";
    }
    void writeProgressLines()
    {
        QFETCH(QList<QStringList>, lists);
        QFETCH(int, subStep);
        QFETCH(QString, current);
        QFETCH(QString, results);
        ProjectScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.40"));
        communication::createInstance();
        tvtest::ScriptedInteraction ui;
        MenuPLCWriteDialog dlg(QStringLiteral("PLC Programma Write"), nullptr);
        WriteProjectChildDlg *w = dlg.progressWindow();
        // Must be off before the lists are taken: the STOP row expects no question and no message,
        // which holds only while this prompt is unticked.
        dlg.runToStopPrompt()->setChecked(false);
        for (const QStringList &l : lists)
            dlg.job()->takeStatus(l);
        QCOMPARE(w->subStepBar()->value(), subStep);
        QCOMPARE(w->currentLineField()->text(), current);
        QCOMPARE(w->resultArea()->toPlainText(), results);
        QVERIFY(ui.messageTexts().isEmpty());
    }
};

TV_TEST_CLASS(TestStatusLines)
#include "tst_statuslines.moc"
