// The Debug menu's dialogs on the running window, the link on the controller emulator:
// the fault diagnosis in its two modes, the register write dialog and the simulator's
// state panel that comes with each simulation.
#include "menusfixture.h"

#include "actiondebug.h"
#include "actionplc.h"
#include "clockdlg.h"
#include "controller.h"
#include "ladderhost.h"
#include "faultdiagnosisdlg.h"
#include "globalstate.h"
#include "traceoscilloscope.h"
#include "mainwindow.h"
#include "plc.h"
#include "middlewin.h"
#include "scriptedinteraction.h"
#include "simthread.h"
#include "simulateplcstatedlg.h"
#include "testregistry.h"
#include "testtiming.h"
#include "ui_clockdlg.h"
#include "writeregdlg.h"
#include "useraction.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QSignalSpy>
#include <QAbstractItemView>
#include <QTableWidget>
#include <QLabel>
#include <QStatusBar>
#include <QTest>

using menustest::Online;

Q_DECLARE_METATYPE(Online)

class TestDebugDialogs : public QObject
{
    Q_OBJECT
    std::unique_ptr<menustest::OnlineShell> m_shell;

private slots:
    void init()
    {
        m_shell = std::make_unique<menustest::OnlineShell>();
        QVERIFY(m_shell->openProject());
        m_shell->activate(WND_PROGRAM, 0);
    }
    void cleanup() { m_shell.reset(); }

    // PLC > Clock Settings: the calendar and the date field show one date, at opening,
    // after the controller's reply and when a date is picked with the keyboard.
    void clockDateAgrees()
    {
        MainWindow &w = m_shell->window();
        tvtest::ScriptedInteraction seam;
        QDate opened, openedCalendar, replied, repliedCalendar, picked, pickedCalendar;
        seam.answerDialog([&](QDialog *dlg) {
            auto *clock = qobject_cast<clockDlg *>(dlg);
            if (!clock)
                return int(QDialog::Rejected);
            Ui_clockDlg *form = clock->form();
            opened = form->dateEdit->date();
            openedCalendar = form->calendarWidget->selectedDate();
            QTest::qWaitFor([form] { return form->dateEdit->date() == QDate(2024, 3, 15); },
                            tvtest::waitMs());
            replied = form->dateEdit->date();
            repliedCalendar = form->calendarWidget->selectedDate();
            clock->show();
            QWidget *grid = form->calendarWidget->findChild<QAbstractItemView *>();
            if (grid)
                QTest::keyClick(grid, Qt::Key_Right);
            picked = form->dateEdit->date();
            pickedCalendar = form->calendarWidget->selectedDate();
            clock->hide();
            return int(QDialog::Rejected);
        });
        const int words[7] = {9, 5, 13, 15, 3, 24, 5}; // SD8013..SD8019: 2024-03-15
        for (int i = 0; i < 7; ++i)
            m_shell->controller().setDevice("SD", 8013 + i, words[i]);
        TV_TRIGGER(w.actionPlc()->setTimeAction);
        QCOMPARE(seam.shown().value(0).call, QString("dialog"));
        QCOMPARE(opened, openedCalendar);
        QCOMPARE(replied, QDate(2024, 3, 15));
        QCOMPARE(repliedCalendar, replied);
        QCOMPARE(pickedCalendar, QDate(2024, 3, 16));
        QCOMPARE(picked, pickedCalendar);
    }

    void simulationComesWithThePanel()
    {
        MainWindow &w = m_shell->window();
        ActionDebug *d = w.actionDebug();
        QVERIFY(d->faultDiagnosisAction->isVisible());
        QVERIFY(d->writeValueAction->isVisible());
        simulatePLCStateDlg *panel = w.findChild<simulatePLCStateDlg *>();
        QVERIFY(panel);
        QVERIFY(!panel->isVisible());
        QVERIFY(m_shell->enter(Online::Simulating));
        QVERIFY(panel->isVisible());
        QVERIFY(panel->isRunChecked());
        QVERIFY(simulaterThread::instance()->isRunning());

        // The diagnosis reads the simulator in a modal run; the controller hears nothing.
        m_shell->controller().clearReceivedFrames();
        tvtest::ScriptedInteraction seam;
        bool simulatorMode = false;
        seam.answerDialog([&simulatorMode](QDialog *dlg) {
            auto *diagnosis = qobject_cast<faultDiagnosisDlg *>(dlg);
            simulatorMode = diagnosis && diagnosis->isRunning() && !diagnosis->isMonitorMode();
            return int(QDialog::Rejected);
        });
        TV_TRIGGER(d->faultDiagnosisAction);
        QVERIFY(simulatorMode);
        QCOMPARE(m_shell->controller().receivedFrames(), QStringList());
        // Error JUMP opens the program that holds the step.
        auto *diagnosis = w.findChild<faultDiagnosisDlg *>();
        QVERIFY(diagnosis);
        QSignalSpy opened(w.middleWin(), &MiddleWin::sigMiddleWndChange);
        emit diagnosis->jumpToFault(0);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.first().at(2).toString(), QString("MAIN"));

        // Closing the panel ends the simulation.
        panel->close();
        QVERIFY(!d->simulatingAction->isChecked());
        QVERIFY(!simulaterThread::instance() || !simulaterThread::instance()->isRunning());
        // Switching the simulation off closes the panel.
        QVERIFY(m_shell->enter(Online::Simulating));
        QVERIFY(panel->isVisible());
        d->simulatingAction->setChecked(false);
        QVERIFY(!panel->isVisible());
    }

    void diagnosisWhileMonitoring()
    {
        tvemu::Controller &c = m_shell->controller();
        c.setDevice("SM", 8061, 1);
        c.setDevice("SD", 8061, 6101);
        QVERIFY(m_shell->enter(Online::Monitoring));
        ActionDebug *d = m_shell->window().actionDebug();
        TV_TRIGGER(d->faultDiagnosisAction);
        auto *diagnosis = m_shell->window().findChild<faultDiagnosisDlg *>();
        QVERIFY(diagnosis);
        QVERIFY(diagnosis->isVisible());
        QVERIFY(diagnosis->isMonitorMode());
        TV_TRY_VERIFY(diagnosis->errorTable()->item(0, 1));
        QCOMPARE(diagnosis->errorTable()->item(0, 1)->text(), QString("6101"));
        diagnosis->close();
    }

    // Ending the online monitor closes the windows that follow it: monitoring closes
    // the live fault diagnosis and the register trace, monitoring write the diagnosis.
    void monitorWindowsCloseWithTheMonitor_data()
    {
        QTest::addColumn<Online>("mode");
        QTest::addColumn<bool>("traceStays");
        QTest::newRow("monitoring") << Online::Monitoring << false;
        QTest::newRow("monitoring write") << Online::MonitoringWrite << true;
    }
    void monitorWindowsCloseWithTheMonitor()
    {
        QFETCH(Online, mode);
        QFETCH(bool, traceStays);
        MainWindow &w = m_shell->window();
        ActionDebug *d = w.actionDebug();
        QVERIFY(m_shell->enter(mode));
        TV_TRIGGER(d->faultDiagnosisAction);
        TV_TRIGGER(d->trajectoryAction);
        auto *diagnosis = w.findChild<faultDiagnosisDlg *>();
        QVERIFY(diagnosis && diagnosis->isVisible() && diagnosis->isMonitorMode());
        QVERIFY(d->traceWindow() && d->traceWindow()->isVisible());

        TV_TRIGGER(mode == Online::Monitoring ? d->monitoringAction : d->monitoringWriteAction);
        QVERIFY(!isMonitoringOrSimulating());
        QVERIFY(!diagnosis->isVisible());
        QVERIFY(!diagnosis->isRunning());
        QCOMPARE(d->traceWindow()->isVisible(), traceStays);
        d->traceWindow()->close();
    }

    // The fault the controller reports shows in the status bar while monitoring; a
    // double click on it opens the fault diagnosis beside the program.
    void diagnosisFromTheStatusBar()
    {
        MainWindow &w = m_shell->window();
        w.show();
        QVERIFY(m_shell->enter(Online::Monitoring));
        // The controller model's report of the monitor cycle, as its reply parser sends it.
        emit specificPLC::instance()->faultCode(1, 4, QStringLiteral("PLC hardware error"));
        QLabel *fault = nullptr;
        TV_TRY_VERIFY([&] {
            for (QLabel *l : w.statusBar()->findChildren<QLabel *>())
                if (l->isVisible() && l->text().contains(QLatin1String(": code ")))
                    fault = l;
            return fault != nullptr;
        }());
        QVERIFY(!w.findChild<faultDiagnosisDlg *>());
        QTest::mouseDClick(fault, Qt::LeftButton);
        auto *diagnosis = w.findChild<faultDiagnosisDlg *>();
        QVERIFY(diagnosis);
        QVERIFY(diagnosis->isVisible());
        QVERIFY(diagnosis->isMonitorMode());
        diagnosis->close();
    }

    // Minimising the main window takes the simulator's state panel with it; a hidden
    // panel stays hidden.
    void panelMinimisedWithTheWindow()
    {
        MainWindow &w = m_shell->window();
        w.show();
        simulatePLCStateDlg *panel = w.findChild<simulatePLCStateDlg *>();
        QVERIFY(panel);
        w.setWindowState(Qt::WindowMinimized);
        QVERIFY(panel->isHidden());
        w.setWindowState(Qt::WindowNoState);
        QVERIFY(m_shell->enter(Online::Simulating));
        QVERIFY(panel->isVisible());
        w.setWindowState(Qt::WindowMinimized);
        QVERIFY(panel->isMinimized());
    }

    // The MDI area's register write dialog is the real one, and the ladder editor
    // reaches the same dialog.
    void writeRegisterDialogIsShared()
    {
        MainWindow &w = m_shell->window();
        auto *dlg = qobject_cast<writeRegDlg *>(w.middleWin()->getWriteRegDlg());
        QVERIFY(dlg);
        QCOMPARE(ladderEditorHost::current().writeRegisterDialog(), dlg);
        QVERIFY(!dlg->isVisible());
        QVERIFY(m_shell->enter(Online::Monitoring));
        dlg->setOperands(QStringList{"D10", "M5"});
        QCOMPARE(dlg->registers().mid(0, 2), QStringList({"D10", "M5"}));
    }
};

TV_TEST_CLASS(TestDebugDialogs)
#include "tst_debugdialogs.moc"
