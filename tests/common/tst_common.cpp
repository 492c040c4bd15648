// Data root, user-interaction seam and the workbook reader over generated workbooks.
#include "appdataroot.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "userinteraction.h"
#include "xlsworkbook.h"

#include <QTest>

// Checks where application data lives, how the user-interaction functions answer without a person,
// and what the workbook reader returns. A TempHome or ScriptedInteraction takes effect for as long
// as the object lives, so the tests rely on block scope to install one and put the previous state
// back. Answers are queued before the call that uses them, and the calls made are then read back
// from the same object. The workbook tests open fixtures from the resource path, and write damaged
// copies into a temporary home.
class TestAppDataRoot : public QObject
{
    Q_OBJECT
private slots:
    void followsTolvexHome()
    {
        tvtest::TempHome home;
        QCOMPARE(tv::appDataRoot(), home.root());
        QCOMPARE(tv::appDataPath("data/db"), home.root() + "/data/db");
        QVERIFY(QFileInfo(home.root()).isDir());
    }
    void restoresPreviousRoot()
    {
        // Read before any TempHome exists here; the inner block then ends that object's life, so
        // the last comparison sees the state after its destructor.
        const QString before = tv::appDataRoot();
        {
            tvtest::TempHome home;
            QVERIFY(tv::appDataRoot() != before);
        }
        QCOMPARE(tv::appDataRoot(), before);
    }
};
TV_TEST_CLASS(TestAppDataRoot)

class TestInteraction : public QObject
{
    Q_OBJECT
private slots:
    void scriptedAnswersAndRecord()
    {
        tvtest::ScriptedInteraction s;
        s.answerButton(QMessageBox::No);
        s.answerText("secret");
        QCOMPARE(tv::ui::question(nullptr, "Question", "Save changes?"), QMessageBox::No);
        bool ok = false;
        QCOMPARE(tv::ui::getText(nullptr, "Password", "Enter", QLineEdit::Password, {}, &ok),
                 QString("secret"));
        QVERIFY(ok);
        // Both calls are recorded, but messageTexts() yields just the question's text; the prompt
        // "Enter" of the input dialog is not among the messages.
        QCOMPARE(s.shown().size(), 2);
        QCOMPARE(s.shown().at(0).title, QString("Question"));
        QCOMPARE(s.shown().at(0).kind, tv::UserInteraction::MessageKind::Question);
        QCOMPARE(s.messageTexts(), QStringList{"Save changes?"});
        // Zero left over shows that each queued answer was consumed by its call.
        QCOMPARE(s.pendingAnswers(), 0);
    }
    void unscriptedCallsCancel()
    {
        tvtest::ScriptedInteraction s;
        // Starts as true so that a call which leaves the flag untouched fails the check below.
        bool ok = true;
        QVERIFY(tv::ui::getText(nullptr, "t", "l", QLineEdit::Normal, {}, &ok).isEmpty());
        QVERIFY(!ok);
        QVERIFY(tv::ui::getOpenFileName(nullptr, "Open").isEmpty());
        // Without a script a warning answers Ok, while a question answers with the default button
        // it was given, here No.
        QCOMPARE(tv::ui::warning(nullptr, "Warning", "x"), QMessageBox::Ok);
        QCOMPARE(tv::ui::question(nullptr, "Q", "x", QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No),
                 QMessageBox::No);
        QDialog d;
        QCOMPARE(tv::ui::execDialog(&d), int(QDialog::Rejected));
    }
    void nothingInstalledAnswersAsCancelled()
    {
        // Logic running without the program's dialogs (a tool, a test) never waits.
        QVERIFY(!tv::UserInteraction::installed());
        // The answer is NoButton, so code that goes ahead on Yes alone treats a missing user as a
        // refusal.
        QCOMPARE(tv::ui::question(nullptr, "Q", "x"), int(tv::UserInteraction::NoButton));
        QVERIFY(tv::ui::question(nullptr, "Q", "x") != QMessageBox::Yes);
        bool ok = true;
        QVERIFY(
            tv::ui::getText(nullptr, "t", "l", tv::UserInteraction::Password, {}, &ok).isEmpty());
        QVERIFY(!ok);
        // Set again because the cancelled getText above left it false.
        ok = true;
        // Cancelling hands back 7, the value passed in, so only the flag tells it from a confirmed
        // 7.
        QCOMPARE(tv::ui::getInt(nullptr, "t", "l", 7, 0, 9, 1, &ok), 7);
        QVERIFY(!ok);
        QVERIFY(tv::ui::getSaveFileName(nullptr, "Save").isEmpty());
        QCOMPARE(tv::ui::execDialog(nullptr), int(QDialog::Rejected));
    }
    void scriptedPutsBackWhatWasInstalled()
    {
        tvtest::ScriptedInteraction outer;
        {
            tvtest::ScriptedInteraction inner;
            QCOMPARE(tv::UserInteraction::installed(), &inner);
            inner.answerButton(QMessageBox::Yes);
            QCOMPARE(tv::ui::question(nullptr, "Q", "inner"), QMessageBox::Yes);
        }
        // The inner object is gone by now, and its destructor has made the outer one current
        // again.
        QCOMPARE(tv::UserInteraction::installed(), &outer);
        tv::ui::information(nullptr, "I", "outer");
        QCOMPARE(outer.messageTexts(), QStringList{"outer"});
    }
    void dialogAnswerSeesTheDialog()
    {
        tvtest::ScriptedInteraction s;
        QDialog d;
        d.setWindowTitle("Settings");
        // The callback runs with the dialog given to execDialog, and its return value becomes the
        // result of that call.
        s.answerDialog([](QDialog *dlg) {
            dlg->setObjectName("touched");
            return int(QDialog::Accepted);
        });
        QCOMPARE(tv::ui::execDialog(&d), int(QDialog::Accepted));
        QCOMPARE(d.objectName(), QString("touched"));
        QCOMPARE(s.shown().at(0).title, QString("Settings"));
    }
};
TV_TEST_CLASS(TestInteraction)

class TestXlsWorkbook : public QObject
{
    Q_OBJECT
private slots:
    void sheetsPerModel()
    {
        tv::XlsWorkbook a, b;
        QVERIFY2(a.open(":/fixture/FIX_MA.xls"), qPrintable(a.errorString()));
        QVERIFY2(b.open(":/fixture/FIX_MB.xls"), qPrintable(b.errorString()));
        // The trailing blank belongs to the sheet name, and lookups below have to include it.
        QCOMPARE(a.sheetNames(), (QStringList{"All_Groups", "Group0 "}));
        QCOMPARE(b.sheetNames(), (QStringList{"All_Groups", "Group0 ", "Info"}));
    }
    void cellsAsIntegerAndText()
    {
        tv::XlsWorkbook a;
        QVERIFY(a.open(":/fixture/FIX_MA.xls"));
        const tv::XlsSheet *g = a.sheet("All_Groups");
        QVERIFY(g);
        QCOMPARE(g->rowCount(), 3); // MB's row is filtered out
        QCOMPARE(g->text(1, 2), QString::fromUtf8("位逻辑指令"));
        QCOMPARE(g->integer(2, 0), -1);
        QVERIFY(g->isEmpty(2, 1));
        QCOMPARE(g->integer(2, 1), 0); // empty reads as 0

        const tv::XlsSheet *s = a.sheet("Group0 ");
        QVERIFY(s);
        QCOMPARE(s->text(0, 3), QString("3"));
        QCOMPARE(s->text(2, 2), QString("0x2000"));        // hexadecimal stays text
        // The cell keeps its string type, yet integer() still converts its digits to 12.
        QCOMPARE(s->value(2, 3).type(), QVariant::String); // forced text
        QCOMPARE(s->integer(2, 3), 12);
        QCOMPARE(s->text(3, 0), QString("7"));
        QVERIFY(s->isEmpty(3, 3)); // empty text cell
        QCOMPARE(s->text(4, 2), QString("0.5"));
        QCOMPARE(s->integer(4, 2), 0);
        // Coordinates outside the sheet read as empty text, whereas an unknown sheet name gives a
        // null pointer that callers must check.
        QVERIFY(s->text(99, 99).isEmpty());
        QVERIFY(!a.sheet("Group1"));
    }
    void rowFilterKeepsOtherModelsRows()
    {
        tv::XlsWorkbook b;
        QVERIFY(b.open(":/fixture/FIX_MB.xls"));
        const tv::XlsSheet *g = b.sheet("All_Groups");
        QCOMPARE(g->rowCount(), 4);
        QCOMPARE(g->text(2, 1), QString("Only B"));
        QCOMPARE(b.sheet("Group0 ")->rowCount(), 4); // the @only MA row is absent
    }
    void refusesMissingAndDamagedFiles()
    {
        tv::XlsWorkbook w;
        QVERIFY(!w.open(":/fixture/none.xls"));
        QVERIFY(!w.errorString().isEmpty());

        tvtest::TempHome home;
        const QString bad = home.path("bad.xls");
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, '\x5a'));
        // Closed before the reader opens the same path, so that the written bytes are on disk.
        f.close();
        QVERIFY(!w.open(bad));
        QVERIFY(w.errorString().contains("Excel"));

        // A real workbook cut short.
        QFile src(":/fixture/FIX_MA.xls");
        QVERIFY(src.open(QIODevice::ReadOnly));
        const QByteArray all = src.readAll();
        // The cuts range from the first 512 bytes to 100 bytes short of the end; each pass
        // overwrites the same file and uses a fresh workbook object.
        for (int cut : {512, 1024, all.size() / 2, all.size() - 100}) {
            QFile t(bad);
            QVERIFY(t.open(QIODevice::WriteOnly | QIODevice::Truncate));
            t.write(all.left(cut));
            t.close();
            tv::XlsWorkbook x;
            x.open(bad); // may or may not succeed; it must not crash
        }
    }
};
TV_TEST_CLASS(TestXlsWorkbook)

#include "tst_common.moc"
