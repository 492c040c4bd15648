// Debug > Simulating a program that holds instructions the simulator has no handler for:
// the simulation runs all the same, and the Information Output names each of those
// instructions once, so that a user does not take their silence for the controller's.
#include "keepfixture.h"

#include "actiondebug.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "programwnd.h"

#include "project.h"
#include "simthread.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QAction>
#include <QTest>

// Imports a MAIN program as text, starts the simulation through the menu and compares the notes in
// the output with the expected names. Each data row runs on a fixture of its own.
class TestSimulatedLines : public QObject
{
    Q_OBJECT
    std::unique_ptr<keeptest::Fixture> m_fx;

private slots:
    void initTestCase() { registerProgramWindow(); }
    void cleanupTestCase() { MiddleWin::setWndFactory(WND_PROGRAM, {}); }
    void init()
    {
        m_fx = std::make_unique<keeptest::Fixture>();
        m_fx->window().show();
    }
    void cleanup() { m_fx.reset(); }

    void unsimulatedInstructionsNamed_data()
    {
        QTest::addColumn<QStringList>("main");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("every line simulated")
            << QStringList{"LD X0", "OUT Y0", "LD X1", "MOV K5 D0"} << QStringList();
        // The two PLSY lines have different operands, yet one name is expected: the note lists
        // instructions, not lines.
        QTest::newRow("pulse output twice")
            << QStringList{"LD X0", "PLSY K1000 K100 Y0", "LD X1", "OUT Y1",
                           "LD X2", "PLSY K10 K1 Y2"}
            << QStringList{"PLSY"};
        QTest::newRow("registered but doing nothing")
            << QStringList{"LD X0", "ASCI D0 D10 K4", "LD X1", "PLSY K10 K1 Y2"}
            << QStringList{"ASCI", "PLSY"};
    }
    void unsimulatedInstructionsNamed()
    {
        QFETCH(QStringList, main);
        QFETCH(QStringList, named);
        keeptest::Fixture &fx = *m_fx;
        QVERIFY(shelltest::makeProject(fx.path()));
        QVERIFY(fx.shell().openThroughFileMenu(fx.path()));
        fx.importPrograms(keeptest::exchangeFile("AllProgram", {{"MAIN", main}}));
        QCOMPARE(fx.output(), QStringList{"Import succeed ."});
        // Reading the program back first makes sure that a missing note cannot come from a line
        // lost in the import.
        QCOMPARE(fx.programBody("MAIN"), main);

        QAction *simulating = fx.window().actionDebug()->simulatingAction;
        TV_TRIGGER(simulating);
        // The action may become checked some time after the trigger, so the state is polled before
        // the simulator is asked for.
        TV_TRY_VERIFY(simulating->isChecked());
        simulaterThread *sim = simulaterThread::instance();
        QVERIFY(sim);
        // The simulator must have received the lines it cannot execute too, or the note would
        // describe something else.
        for (const QString &line : main)
            QVERIFY2(sim->program().contains(line), qPrintable(line));
        const QStringList out = fx.output();
        QVERIFY2(out.contains("Compile succeed ."), qPrintable(out.join('\n')));
        const QString told = "The simulator does not execute %1: these instructions do nothing "
                             "while simulating .";
        QStringList notes;
        for (const QString &line : out)
            if (line.startsWith("The simulator does not execute"))
                notes << line;
        // Comparing the whole list also catches a second note or an unexpected one. For the last
        // row the single note names "ASCI, PLSY"; for the first the list must be empty.
        QCOMPARE(notes, named.isEmpty() ? QStringList() : QStringList{told.arg(named.join(", "))});
        // The simulation is stopped and seen to stop before cleanup() takes the window away.
        TV_TRIGGER(simulating);
        TV_TRY_VERIFY(!simulating->isChecked());
    }
};
TV_TEST_CLASS(TestSimulatedLines)

#include "tst_simulatedlines.moc"
