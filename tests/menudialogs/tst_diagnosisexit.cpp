// Leaving the program after Fault Diagnosis: the main window unloads the protocol
// library before its child dialogs go, so nothing the diagnosis shows may still live in
// the library.
#include "../menus/menusfixture.h"

#include "actiondebug.h"
#include "controller.h"
#include "faultdiagnosisdlg.h"
#include "mainwindow.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QAction>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

class TestDiagnosisExit : public QObject
{
    Q_OBJECT

private slots:
    void exitAfterFaultDiagnosis()
    {
        menustest::OnlineShell shell;
        QVERIFY(shell.openProject());
        shell.activate(WND_PROGRAM, 0);
        shell.controller().setDevice("SM", 8061, 1);
        shell.controller().setDevice("SD", 8061, 6101);
        QVERIFY(shell.enter(menustest::Online::Monitoring));
        TV_TRIGGER(shell.window().actionDebug()->faultDiagnosisAction);
        QPointer<faultDiagnosisDlg> diagnosis = shell.window().findChild<faultDiagnosisDlg *>();
        QVERIFY(diagnosis);
        TV_TRY_VERIFY(diagnosis->errorTable()->item(0, 1));
        QCOMPARE(diagnosis->errorTable()->item(0, 1)->text(), QString("6101"));
        // The window goes as at exit, the diagnosis still open and holding its last list.
        shell.shell().destroyWindow();
        QVERIFY(diagnosis.isNull());
    }
};

TV_TEST_CLASS(TestDiagnosisExit)
#include "tst_diagnosisexit.moc"
