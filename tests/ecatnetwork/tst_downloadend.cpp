// The end of an EtherCAT configuration download as the dialog reports it: the library's
// last lines (as its own tests show them) decide between "complete" and what stayed behind.
#include "downethercatconfigdlg.h"
#include "scriptedinteraction.h"
#include "testregistry.h"

#include <QSignalSpy>
#include <QTest>

class TestEtherCatDownloadEnd : public QObject
{
    Q_OBJECT
private slots:
    // Modules that did not fit their slave's image were not sent: the download is not
    // called complete without a word.
    void endOfDownload_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("every module sent")
            << QStringList{"OVER"} << QStringList{"Download complete ."};
        QTest::newRow("two modules left out")
            << QStringList{"MODULES_NOT_SENT 2", "OVER"}
            << QStringList{"The configuration was downloaded without 2 module(s): they do not "
                           "fit in their slave's records on the controller."};
    }
    void endOfDownload()
    {
        QFETCH(QStringList, lines);
        tvtest::ScriptedInteraction ui;
        downEtherCatConfigDlg dlg(QStringLiteral("eni.xml"), nullptr);
        QSignalSpy status(&dlg, &downEtherCatConfigDlg::sigDownStatus);
        dlg.show();
        dlg.currentStatusSlot(lines);
        QTEST(ui.messageTexts(), "shown");
        // The controller holds this network now (less what was left out).
        QCOMPARE(status.size(), 1);
        QVERIFY(status.first().first().toBool());
        QVERIFY(!dlg.isVisible());
    }
};

TV_TEST_CLASS(TestEtherCatDownloadEnd)
#include "tst_downloadend.moc"
