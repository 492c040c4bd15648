// The program's progress box for long waits.
#include "scriptedinteraction.h"
#include "testregistry.h"
#include "waitprogressdialog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProgressDialog>
#include <QTest>

// A wait is opened with begin() and closed with end(), and the tests follow the box between the
// two: its look, its Cancel button and its lifetime. Calls may nest, and the box goes away with
// the last end(). Messages take another path, through an interaction object that records them so
// that no real window opens.
class TestWaitProgressDialog : public QObject
{
    Q_OBJECT
private slots:
    void modalBoxWithCancel()
    {
        tv::WaitProgressDialog progress;
        QVERIFY(!progress.cancelled());
        progress.begin(QStringLiteral("Waiting for the controller"));
        // QPointer turns null when the dialog is destroyed, so the later !box proves that end()
        // has deleted it by the time it returns, not merely hidden it.
        QPointer<QProgressDialog> box = progress.box();
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);
        QCOMPARE(box->labelText(), QStringLiteral("Waiting for the controller"));
        QCOMPARE(box->maximum(), 0); // busy bar
        QVERIFY(!progress.cancelled());

        QAbstractButton *cancel = box->findChild<QAbstractButton *>();
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(progress.cancelled());
        QVERIFY(box); // hidden by Cancel, kept until the wait is over

        progress.end();
        QVERIFY(!box);
        // end() also clears the cancelled state.
        QVERIFY(!progress.cancelled());
    }

    void nestedWaitKeepsOneBox()
    {
        tv::WaitProgressDialog progress;
        progress.begin(QStringLiteral("outer"));
        QPointer<QProgressDialog> box = progress.box();
        progress.begin(QStringLiteral("inner"));
        QCOMPARE(progress.box(), box.data());
        QCOMPARE(box->labelText(), QStringLiteral("inner"));
        // The inner end() only restores the label of the outer wait; the second one, matching the
        // first begin(), deletes the box.
        progress.end();
        QVERIFY(box);
        QCOMPARE(box->labelText(), QStringLiteral("outer"));
        progress.end();
        QVERIFY(!box);
    }

    void messageGoesThroughTheSeam()
    {
        // The seam has to exist before showMessage() is called, so that it can record the call.
        tvtest::ScriptedInteraction seam;
        tv::WaitProgressDialog progress;
        progress.showMessage(QStringLiteral("stopped"));
        QCOMPARE(seam.shown().size(), 1);
        QCOMPARE(seam.shown().first().call, QStringLiteral("message"));
        QCOMPARE(seam.shown().first().title, QStringLiteral("Communication"));
        QCOMPARE(seam.shown().first().text, QStringLiteral("stopped"));
    }
};

TV_TEST_CLASS(TestWaitProgressDialog)
#include "tst_waitprogressdialog.moc"
