// The LAN search against controller emulators on 127.0.0.2 and 127.0.0.4 (one free port,
// the same on both addresses): the thread alone, then the dialog as the user drives it.
#include "controller.h"
#include "devicesearch.h"
#include "linksettings.h"
#include "scriptedinteraction.h"
#include "searchdevicedlg.h"
#include "tcpemulator.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

QPushButton *button(QWidget *parent, const QString &text)
{
    for (QPushButton *b : parent->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

QStringList row(const QTableWidget *table, int r)
{
    QStringList cells;
    for (int c = 0; c < table->columnCount(); ++c)
        cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
    return cells;
}

} // namespace

class TestLanSearch : public QObject
{
    Q_OBJECT

    tvemu::Controller m_rz30;
    tvemu::Controller m_rz20;
    tvemu::TcpEmulator m_first{&m_rz30};
    tvemu::TcpEmulator m_second{&m_rz20};
    int m_port = 0;

    // A connection time-out that a busy machine keeps; refused hosts answer at once.
    static constexpr int TimeoutMs = 1000;

private slots:
    void initTestCase()
    {
        tvemu::ControllerConfig rz30;
        rz30.mac = QStringLiteral("00-1A-2B-3C-4D-5E");
        m_rz30.reset(rz30);
        tvemu::ControllerConfig rz20;
        rz20.model = QStringLiteral("RZ20");
        rz20.points = 16;
        rz20.mac = QStringLiteral("AA-BB-CC-00-11-22");
        m_rz20.reset(rz20);
        QVERIFY(m_first.start(0, QHostAddress(QStringLiteral("127.0.0.2"))));
        m_port = m_first.port();
        QVERIFY(m_second.start(quint16(m_port), QHostAddress(QStringLiteral("127.0.0.4"))));
    }

    // Every host of the range is tried in order; the two controllers are listed with
    // their type and MAC address, and the scan ends with "OVER".
    void threadFindsBothControllers()
    {
        searchingThread thread;
        thread.setPort(m_port);
        thread.setSearchRange(QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.5"), TimeoutMs);
        QSignalSpy reports(&thread, &searchingThread::sigUpdateSearchingIP);
        thread.startSearch();
        QVERIFY(thread.wait(tvtest::waitMs()));
        QStringList texts;
        for (const QList<QVariant> &r : qAsConst(reports))
            texts << r.at(0).toString();
        QCOMPARE(texts, QStringList({"127.0.0.1", "127.0.0.2", "CONNECTED", "127.0.0.3",
                                     "127.0.0.4", "CONNECTED", "127.0.0.5", "OVER"}));
        const QList<DeviceSearchEntry> found = thread.devices();
        QCOMPARE(found.size(), 2);
        QCOMPARE(found.at(0).ip, QStringLiteral("127.0.0.2"));
        QCOMPARE(found.at(0).type, QStringLiteral("RZ30-32TD"));
        QCOMPARE(found.at(0).mac, QStringLiteral("00-1A-2B-3C-4D-5E"));
        QCOMPARE(found.at(1).ip, QStringLiteral("127.0.0.4"));
        QCOMPARE(found.at(1).type, QStringLiteral("RZ20-16TD"));
        QCOMPARE(found.at(1).mac, QStringLiteral("AA-BB-CC-00-11-22"));
    }

    // A host that accepts the connection but answers ENQ with anything but ACK is not
    // listed.
    void hostWithoutAckIsSkipped()
    {
        m_rz20.addFault(tvemu::Fault(tvemu::Fault::Nak, QByteArray(1, 0x05), 1));
        searchingThread thread;
        thread.setPort(m_port);
        thread.setSearchRange(QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.4"), TimeoutMs);
        thread.startSearch();
        QVERIFY(thread.wait(tvtest::waitMs()));
        m_rz20.clearFaults();
        QCOMPARE(thread.devices().size(), 1);
        QCOMPARE(thread.devices().at(0).ip, QStringLiteral("127.0.0.2"));
    }

    // Suspended, the scan holds before its next host; continued, it runs to the end.
    void suspendAndContinue()
    {
        searchingThread thread;
        thread.setPort(m_port);
        thread.setSearchRange(QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.5"), TimeoutMs);
        QStringList texts;
        QMutex textsMutex;
        // Suspended from the thread itself as the first controller is found, so that the
        // point where it holds is known.
        connect(
            &thread, &searchingThread::sigUpdateSearchingIP, &thread,
            [&](const QString &t) {
                QMutexLocker lock(&textsMutex);
                texts << t;
                if (t == QLatin1String("CONNECTED") && texts.count(t) == 1)
                    thread.setSuspended(true);
            },
            Qt::DirectConnection);
        thread.startSearch();
        TV_TRY_VERIFY(thread.isHeld());
        {
            QMutexLocker lock(&textsMutex);
            QCOMPARE(texts, QStringList({"127.0.0.1", "127.0.0.2", "CONNECTED"}));
        }
        QCOMPARE(thread.devices().size(), 1);
        thread.setSuspended(false);
        QVERIFY(thread.wait(tvtest::waitMs()));
        QCOMPARE(texts.last(), QStringLiteral("OVER"));
        QCOMPARE(thread.devices().size(), 2);
    }

    // A stop request ends a suspended scan at once, without "OVER".
    void stopEndsASuspendedScan()
    {
        searchingThread thread;
        thread.setPort(m_port);
        thread.setSearchRange(QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.5"), TimeoutMs);
        QSignalSpy reports(&thread, &searchingThread::sigUpdateSearchingIP);
        thread.setSuspended(true);
        thread.startSearch();
        TV_TRY_VERIFY(thread.isHeld());
        thread.stopAndWait();
        QVERIFY(thread.isFinished());
        QCOMPARE(reports.count(), 0);
        QVERIFY(thread.devices().isEmpty());
    }

    // The dialog lists what the scan finds; at the end it stays open for a choice.
    void dialogListsBothAndConfirmTakesTheRow()
    {
        tvtest::ScriptedInteraction ui;
        searchDeviceDlg dlg(nullptr);
        dlg.thread()->setPort(m_port);
        dlg.setSearchRange(QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.5"), TimeoutMs);
        dlg.show();
        dlg.startSearch();
        QTableWidget *table = dlg.findChild<QTableWidget *>();
        QVERIFY(table);
        TV_TRY_VERIFY(dlg.thread()->isFinished() && table->rowCount() == 2);
        QCOMPARE(row(table, 0), QStringList({"RZ30-32TD", "00-1A-2B-3C-4D-5E", "127.0.0.2"}));
        QCOMPARE(row(table, 1), QStringList({"RZ20-16TD", "AA-BB-CC-00-11-22", "127.0.0.4"}));
        QCOMPARE(table->currentRow(), 1);
        QVERIFY(ui.messageTexts().isEmpty());
        // The user picks the first controller.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualItemRect(table->item(0, 2)).center());
        QCOMPARE(table->currentRow(), 0);
        button(&dlg, QStringLiteral("Confirm"))->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.selectedIp(), QStringLiteral("127.0.0.2"));
    }

    // Suspend through the dialog's button; Confirm on a suspended scan continues it,
    // stops it and takes the current row (Continue itself: suspendAndContinue). The controller on
    // .4 stays silent to the enquiry for the link's wait, so the scan is still under way.
    void dialogSuspendContinueAndConfirm()
    {
        m_rz20.addFault(tvemu::Fault(tvemu::Fault::Silence, QByteArray(1, 0x05), 1));
        // Long enough for a loaded machine; the stop request ends the wait early.
        const tvlink::LinkTimings saved = tvlink::timings();
        tvlink::timings().tcpWaitMs = tvtest::waitMs();
        tvtest::ScriptedInteraction ui;
        searchDeviceDlg dlg(nullptr);
        dlg.thread()->setPort(m_port);
        dlg.setSearchRange(QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.5"), TimeoutMs);
        dlg.show();
        QTableWidget *table = dlg.findChild<QTableWidget *>();
        QPushButton *suspend = button(&dlg, QStringLiteral("Suspend"));
        QVERIFY(suspend);
        dlg.startSearch();
        TV_TRY_VERIFY(table->rowCount() == 1);
        QVERIFY(dlg.thread()->isRunning());
        suspend->click();
        QCOMPARE(suspend->text(), QStringLiteral("Continue"));
        // The host under way is finished first; the scan then holds before .5.
        TV_TRY_VERIFY(dlg.thread()->isHeld());
        QVERIFY(dlg.thread()->isRunning());
        QCOMPARE(table->rowCount(), 1);
        button(&dlg, QStringLiteral("Confirm"))->click();
        tvlink::timings() = saved;
        m_rz20.clearFaults();
        QVERIFY(dlg.thread()->isFinished());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(dlg.selectedIp(), QStringLiteral("127.0.0.2"));
        QVERIFY(ui.messageTexts().isEmpty());
    }

    // No controller in the range: the warning, and Confirm takes nothing.
    void nothingFound_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("silent hosts") << "127.0.0.5"
                                      << "127.0.0.6";
        QTest::newRow("start above end") << "127.0.0.50"
                                         << "10.0.0.20";
    }
    void nothingFound()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        tvtest::ScriptedInteraction ui;
        searchDeviceDlg dlg(nullptr);
        dlg.thread()->setPort(m_port);
        dlg.setSearchRange(start, end, TimeoutMs);
        dlg.show();
        dlg.startSearch();
        TV_TRY_COMPARE(ui.messageTexts(), QStringList{"Do not find a connectable PLC !"});
        QCOMPARE(ui.shown().last().title, QStringLiteral("Warning"));
        button(&dlg, QStringLiteral("Confirm"))->click();
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(dlg.selectedIp(), QStringLiteral("192.168.1.1"));
    }

    // Cancel while scanning ends the scan before the dialog goes.
    void cancelStopsTheScan()
    {
        tvtest::ScriptedInteraction ui;
        searchDeviceDlg dlg(nullptr);
        dlg.thread()->setPort(m_port);
        dlg.setSearchRange(QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.255"), TimeoutMs);
        dlg.show();
        dlg.startSearch();
        button(&dlg, QStringLiteral("Cancel"))->click();
        QVERIFY(dlg.thread()->isFinished());
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }
};

TV_TEST_CLASS(TestLanSearch)
#include "tst_lansearch.moc"
