// The dialogs while a program runs in the simulator: writes reach its memory, the state
// panel follows its run state and error relay, the diagnosis lists its errors.
#include "faultdiagnosisdlg.h"
#include "insmodule.h"
#include "menudialogstest.h"
#include "scriptedinteraction.h"
#include "simdevicememory.h"
#include "simthread.h"
#include "simtimer.h"
#include "simulateplcstatedlg.h"
#include "testregistry.h"
#include "testtiming.h"
#include "writeregdlg.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

// The same two sets go unchanged into both setProgram calls below, so those tests differ only in
// their program.
const QStringList kParameters{"200", "24000", "16000", "30", "1000", "1000", "1000"};
const QVector<int> kLatch{500, 1023, 500, 999, 100, 199, 220, 255, 200, 511};

// Reads count elements and joins the bytes low byte first. The zeroed buffer keeps the unread
// upper bytes at 0, so one word holding -2 gives 0000FFFEh. It has room for 32 bits: two words, or
// 32 bit devices packed eight to a byte.
quint32 read(const char *letter, int n, int count = 1)
{
    unsigned char b[4] = {0, 0, 0, 0};
    simulaterThread::instance()->readDevice(QLatin1String(letter), n, count, b);
    return quint32(b[0]) | (quint32(b[1]) << 8) | (quint32(b[2]) << 16) | (quint32(b[3]) << 24);
}

// Waits until n more scans have been counted from now, so at count 40 with n = 2 it returns at 42.
// The event loop keeps running meanwhile. Callers wrap it in QVERIFY, because false means the
// simulator stood still until the time limit.
bool scans(int n)
{
    const int target = simulaterThread::instance()->scanCount() + n;
    QElapsedTimer t;
    t.start();
    while (simulaterThread::instance()->scanCount() < target) {
        if (t.elapsed() > tvtest::scaledMs(5000))
            return false;
        QTest::qWait(5);
    }
    return true;
}

} // namespace

class TestSimulating : public QObject
{
    Q_OBJECT
    std::unique_ptr<mdtest::ModelScope> m_model;
    std::unique_ptr<mdtest::OnlineState> m_state;

    // Leaves the radix alone, so values are read as decimal, the dialog's starting radix. For BIT
    // the value stays empty and the button, on or off, carries the state.
    void write(writeRegDlg &dlg, const QString &name, const QString &type, const QString &value,
               const char *button)
    {
        dlg.findChild<QComboBox *>("regName")->setEditText(name);
        dlg.findChild<QComboBox *>("dataType")->setCurrentText(type);
        dlg.findChild<QLineEdit *>("regValue")->setText(value);
        QTest::mouseClick(dlg.findChild<QPushButton *>(button), Qt::LeftButton);
    }

private slots:
    // The timer is a singleton, so the flag has to be taken back at the end or it would stay set
    // for later users of the same instance.
    void initTestCase() { simulaterTimer::instance()->setHandStepped(true); }
    void cleanupTestCase() { simulaterTimer::instance()->setHandStepped(false); }
    void init()
    {
        m_model = std::make_unique<mdtest::ModelScope>();
        m_state = std::make_unique<mdtest::OnlineState>();
        m_state->simulating = true;
        // The catalogue counts the steps of the error step register.
        insModule::create();
        insModule::instance()->loadInstructionTable();
        simulaterThread::createInstance();
        // The checks need zeroed memory: SD8100.3 switched on reads back as exactly 8 only if the
        // rest of that word was 0.
        clearAllSoftComponents();
    }
    // Undoes init with the simulator first, so that nothing can scan any more when the catalogue
    // goes and the memory is cleared. A failed check leaves its test early, so this must not count
    // on the test having stopped the run.
    void cleanup()
    {
        simulaterThread::destroyInstance();
        insModule::destroy();
        clearAllSoftComponents();
        m_state.reset();
        m_model.reset();
    }

    void writesReachTheSimulator()
    {
        tvtest::ScriptedInteraction seam;
        writeRegDlg dlg;
        write(dlg, "D100", "WORD", "-2", "set");
        QCOMPARE(read("D", 100), 0xFFFEu);
        write(dlg, "K4M0", "WORD", "4660", "set"); // 1234h
        // K4 covers four groups of four bits, M0 to M15, with M0 lowest: the final digit 4 of
        // 1234h sets M2.
        QCOMPARE(read("M", 0, 16), 0x1234u);
        write(dlg, "Y10", "BIT", "", "on");
        // Y numbers are octal, so Y10 is the device at index 8.
        QCOMPARE(read("Y", 8), 1u);
        write(dlg, "C200", "DWORD", "100000", "set");
        // From C200 the counters are 32 bits wide and have their own area. 100000 does not fit 16
        // bits, so both words must arrive.
        QCOMPARE(read("32CV", 200, 2), 100000u);
        // One bit of a data word: the other bits stay.
        write(dlg, "D100.0", "BIT", "", "on");
        // The word held FFFEh from the first write, and setting bit 0 makes it FFFFh. Clearing bit
        // F, the fifteenth, then gives 7FFFh.
        QCOMPARE(read("D", 100), 0xFFFFu);
        write(dlg, "D100.F", "BIT", "", "off");
        QCOMPARE(read("D", 100), 0x7FFFu);
        write(dlg, "SD8100.3", "BIT", "", "on");
        QCOMPARE(read("SD", 8100), 0x8u);
        QCOMPARE(seam.messageTexts(), QStringList());
    }

    void panelFollowsTheSimulator()
    {
        simulaterThread *sim = simulaterThread::instance();
        // X0 and X1 start off, so the program first runs without error. Once X1 is on, MOV writes
        // to D9000, beyond the last D register of the model, and raises the error.
        sim->setProgram({"LD X0", "OUT Y0", "LD X1", "MOV K1 D9000"}, kParameters, kLatch);
        simulatePLCStateDlg panel;
        // The diagnosis dialog below is handed no pointer to the panel, yet its Stop and Run have
        // to act on this one.
        QCOMPARE(simulatePLCStateDlg::current(), &panel);
        QCOMPARE(panel.windowTitle(), QString("PLC State"));
        QCOMPARE(panel.size(), QSize(250, 220));
        QSignalSpy faults(&panel, &simulatePLCStateDlg::showFaultDiagnosis);
        QSignalSpy closes(&panel, &simulatePLCStateDlg::dlgClose);
        panel.show();
        panel.startRunning();
        QVERIFY(sim->isRunning());
        QVERIFY(scans(2));
        QCOMPARE(panel.powerLampStyle(), simulatePLCStateDlg::litStyle());
        QCOMPARE(panel.runLampStyle(), simulatePLCStateDlg::litStyle());
        // Calling the slot directly ties the lamp check to the scans just counted instead of to
        // some later refresh.
        panel.errorStateSlot();
        QCOMPARE(panel.errorLampStyle(), simulatePLCStateDlg::offStyle());
        QVERIFY(!panel.faultButtonEnabled());

        // A program raising 6706 lights ERROR; the diagnosis lists it with its step.
        unsigned char on[4] = {1, 0, 0, 0};
        sim->writeDevice("X", 1, 1, on);
        // Two scans leave room for one already under way when X1 changed.
        QVERIFY(scans(2));
        panel.errorStateSlot();
        QCOMPARE(panel.errorLampStyle(), simulatePLCStateDlg::errorStyle());
        QVERIFY(panel.faultButtonEnabled());
        panel.faultDiagnosisSlot();
        // The panel only signals the request. No dialog opens from it here, so the test builds its
        // own below.
        QCOMPARE(faults.count(), 1);

        faultDiagnosisDlg diagnosis;
        QSignalSpy jumps(&diagnosis, &faultDiagnosisDlg::jumpToFault);
        diagnosis.beginFullMode();
        diagnosis.simulaterFaultDiagnosisSlot();
        QTableWidget *t = diagnosis.errorTable();
        QCOMPARE(t->item(0, 1)->text(), QString("6706"));
        const int step = int(read("D", 8069));
        // D8069 reads 0 when no error is recorded, so without this check the comparison with the
        // table could pass on an empty result.
        QVERIFY(step > 0);
        QCOMPARE(t->item(0, 2)->text(), QString::number(step));
        // The error does not stop the program, so the run lamp stays green.
        QCOMPARE(diagnosis.runLampStyle(), faultDiagnosisDlg::greenStyle());
        diagnosis.onJumpBtnSlot();
        QCOMPARE(jumps.count(), 1);
        QCOMPARE(jumps.first().first().toInt(), step);

        // The diagnosis' Stop works the panel's switch.
        tvtest::ScriptedInteraction seam;
        // The answer is queued before the slot runs, because the slot asks for confirmation before
        // it switches.
        seam.answerButton(QMessageBox::Yes);
        diagnosis.onStopBtnSlot();
        QVERIFY(!panel.isRunChecked());
        QVERIFY(!sim->isRunning());
        QCOMPARE(panel.runLampStyle(), simulatePLCStateDlg::offStyle());
        QCOMPARE(panel.errorLampStyle(), simulatePLCStateDlg::offStyle());
        QVERIFY(!panel.faultButtonEnabled());
        seam.answerButton(QMessageBox::Yes);
        diagnosis.onRunBtnSlot();
        QVERIFY(panel.isRunChecked());
        QVERIFY(sim->isRunning());
        diagnosis.close();

        // Escape keeps the panel; closing it ends the simulation.
        QTest::keyClick(&panel, Qt::Key_Escape);
        // A plain QDialog would be rejected by Escape, which here would take the panel away from a
        // running program.
        QVERIFY(panel.isVisible());
        QVERIFY(sim->isRunning());
        panel.close();
        QVERIFY(!sim->isRunning());
        QCOMPARE(closes.count(), 1);
        QCOMPARE(read("D", 8069), 0u); // reset with the run
    }

    void startRunningTwiceChangesNothing()
    {
        simulaterThread *sim = simulaterThread::instance();
        sim->setProgram({"LD SM8000", "OUT Y0"}, kParameters, kLatch);
        simulatePLCStateDlg panel;
        panel.startRunning();
        QVERIFY(scans(3));
        panel.startRunning();
        QVERIFY(sim->isRunning());
        // No further scan is awaited after the second start, so a restart that cleared the outputs
        // could show here as 0.
        QCOMPARE(read("Y", 0), 1u);
        // The panel's own switch stops without a question, so no scripted answer is needed.
        panel.checkRunStopButton(false);
        QVERIFY(!sim->isRunning());
        panel.close();
    }
};

// The generated moc code needs the complete class, and with Q_OBJECT in a .cpp file it therefore
// has to be included after it.
TV_TEST_CLASS(TestSimulating)
#include "tst_simulating.moc"
