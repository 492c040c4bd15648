// What the main window wires into the transfer dialogs at start-up.
#include "communication.h"
#include "menusfixture.h"
#include "plc.h"
#include "plcpassworddialogs.h"
#include "testregistry.h"
#include "testtiming.h"
#include "vl408/vl408types.h"

#include <QSignalSpy>
#include <QTest>

class TestTransferHooks : public QObject
{
    Q_OBJECT

private slots:
    // A read's password check on a controller without a password asks the controller
    // for its extension blocks over the link; a controller without them ends the check
    // with 1 and reports no failure.
    void extensionQueryGoesOverTheLink()
    {
        menustest::OnlineShell shell;
        QVERIFY(shell.openProject());
        communication *link = communication::instance();
        QVERIFY(link->testConnection());
        specificPLC *plc = specificPLC::instance();
        QCOMPARE(plc->communicateType(), int(COMM_TEST));
        PLCPassWordCheckLog check(PLCPassWordCheckLog::Read, nullptr);
        QSignalSpy done(&check, &PLCPassWordCheckLog::statusReturnSig);
        emit plc->currentStatus({QStringLiteral("PLC_HAS_NO_PASSWORD")});
        TV_TRY_COMPARE(done.count(), 1);
        QCOMPARE(done.first().first().toInt(), 1);
        QCOMPARE(plc->communicateType(), int(COMM_PASSWORD_EXTENSION));
        QCOMPARE(link->lastResult(), int(COMM_OK));
        QCOMPARE(shell.failures, QList<int>());
    }
};

TV_TEST_CLASS(TestTransferHooks)
#include "tst_transferhooks.moc"
