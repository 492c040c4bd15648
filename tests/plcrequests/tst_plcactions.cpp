// The PLC menu's requests on the running window, the link on the controller emulator:
// compile and compile all, run and stop, write, read and verify with scripted dialogs,
// the machine-code export and the firmware image check.
#include "plcactionsfixture.h"

#include "../menus/menusfixture.h"
#include "../workspace/workspacefixture.h"

#include "actiondebug.h"
#include "actionfile.h"
#include "actiongroups.h"
#include "commonfunctions.h"
#include "communication.h"
#include "controller.h"
#include "firmwarefixture.h"
#include "globalstate.h"
#include "insmodule.h"
#include "machinecode.h"
#include "mainwindow.h"
#include "menufile.h"
#include "menus.h"
#include "middlewin.h"
#include "outputdock.h"
#include "plc.h"
#include "programtextedit.h"
#include "programwnd.h"
#include "projecttreedock.h"
#include "projecttreeview.h"
#include "rightbuttonmenu.h"
#include "project.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "transfersources.h"
#include "useraction.h"
#include "testregistry.h"
#include "testtiming.h"
#include "writebudget.h"

#include <QAction>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

// The scripted dialogs keep their script in static members, because the request creates the dialog
// itself and a test cannot hand it values directly. The export pair is reset by init(), so what
// one test sets does not reach the next.
ScriptedWriteDialog *ScriptedWriteDialog::last = nullptr;
QStringList ScriptedWriteDialog::exportItems;
bool ScriptedWriteDialog::exportOk = true;
// Picks what the scripted verify dialog asks to compare: 1 the program, 2 the parameters, 3 both,
// as the rows of verify_data() use it. init() does not reset it, so a test that verifies sets it
// before triggering the action.
int ScriptedVerifyDialog::scope = 1;

namespace {

// Compared as a whole line, so the dashes and the blanks count too. TestPlcActions and
// TestPlcCompileShot both expect it as the first output line.
const char *const kCompileHeader =
    "------------ Tolvex : Project(Line) Compile message ------------";

// A missing link counts as not running, so the check can be polled at any moment. It tells whether
// the exchange thread runs, which is a different thing from the mode isMonitoring() reports; the
// tests check the two separately.
bool linkRunning()
{
    const communication *link = communication::instance();
    return link && link->isRunning();
}

// The run and stop commands among the frames the controller received: the forced
// stop relay on and off, and the two forced run relays.
QStringList runStopFrames(const QStringList &frames)
{
    // The outer loop goes over the frames, so the result is in order of arrival and keeps repeats:
    // a command sent twice is listed twice and fails the comparison with the expected list. The
    // command may stand anywhere in the frame.
    QStringList out;
    for (const QString &f : frames)
        for (const char *cmd : {"E72560", "E82560", "E72360", "E72460"})
            if (f.contains(QLatin1String(cmd)))
                out << QString::fromLatin1(cmd);
    return out;
}

// The online monitor's frames: writes of its registration into the request area and reads
// of the result area.
bool isMonitorFrame(const QString &f)
{
    // The two prefixes tell registration and read apart where it matters:
    // stopOverEthernetRegistersAgain() needs the first monitor frame to be a registration, not
    // just any monitor traffic.
    return f.startsWith(QLatin1String("E101400")) || f.startsWith(QLatin1String("E001790"));
}

// The first monitor frame received after the first frame that carries the command (after
// the start when the command is empty); empty when there is none yet.
QString firstMonitorFrameAfter(const QStringList &frames, const QString &command = QString())
{
    // With frames E001790.., ..E72560.., E101400.. and the command E72560, the loop stops at 1,
    // the step past it gives 2, and the E101400 frame is returned. The read at 0 came before the
    // command and is not considered.
    int i = 0;
    if (!command.isEmpty()) {
        while (i < frames.size() && !frames.at(i).contains(command))
            ++i;
        // Steps past the command's own frame. If the command was not found, i is already the size
        // and becomes size + 1; the loop below then does not run and the empty string is returned,
        // which lets the caller poll.
        ++i;
    }
    for (; i < frames.size(); ++i)
        if (isMonitorFrame(frames.at(i)))
            return frames.at(i);
    return QString();
}

// The file through which an upload reaches the request: the read and verify tests write it while
// the scripted dialog is open, and the request picks it up once the dialog has returned. init()
// deletes what an earlier test left there.
QString uploadFile()
{
    return QDir(workFolder()).filePath(QStringLiteral("ReadMachineCode.tmp"));
}

// QVERIFY and QCOMPARE return only from the function they stand in. A failure here marks the test
// as failed, but the dialog answer that called this function still runs on to its own return.
void writeUploadFile(const QByteArray &bytes)
{
    QFile f(uploadFile());
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// Builds an upload of plain text lines: each section is its name, a qint32 count and that many
// strings. The Config and annotation entries are fixed, so the tests vary only the program; the
// verify rows that compare parameters expect this Config not to match the project.
QByteArray listingUpload(const QStringList &lines)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s << QStringLiteral("Instruction") << qint32(lines.size());
    for (const QString &l : lines)
        s << l;
    s << QStringLiteral("Config") << qint32(1) << QStringLiteral("K1");
    s << QStringLiteral("Anntation") << qint32(1) << QStringLiteral("X0 start");
    return bytes;
}

// An RZ50 upload result file: the lines as the encoder makes them into machine code.
QByteArray machineCodeUpload(const QStringList &lines)
{
    // One line can give several words, and the generator appends to the same list for each line,
    // so the count written below is that of the words, not of the lines. The steps and notes are
    // filled in because the call needs them, and then dropped.
    QStringList words, notes;
    int steps = 0;
    for (const QString &line : lines)
        if (!specificPLC::instance()->machineCodeGenerator()->generateLineRZ50(line, words, steps,
                                                                               notes))
            return QByteArray();
    // Any line the generator rejects ends in an empty array instead of a half-built file. The
    // model has to be set to RZ50 before this is called, as rz50ReadAndVerify() does.
    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out << QStringLiteral("Instruction") << qint32(words.size());
    for (const QString &w : words)
        out << w;
    // Unlike the instruction section, these two carry no count: each name is followed by one empty
    // string.
    out << QStringLiteral("ConstantPoolData") << QString();
    out << QStringLiteral("InstructionNotes") << QString();
    return file;
}

programWnd *mainProgram(MainWindow &w)
{
    // Gives null both when there is no MAIN window and when the window found is of another type.
    // init() polls it to wait until the project has opened MAIN.
    return dynamic_cast<programWnd *>(w.middleWin()->findWnd(WND_PROGRAM, QStringLiteral("MAIN")));
}

QStringList mainLines(MainWindow &w)
{
    // The program is checked before its listing is fetched, so the lines belong to the text as it
    // stands now. Without a MAIN window the list is empty, and a comparison with expected lines
    // fails instead of crashing.
    QStringList lines;
    int count = 0;
    if (programWnd *m = mainProgram(w)) {
        m->checkProgram();
        m->getProgramStl(lines, count);
    }
    return lines;
}

} // namespace

// Every test gets its own window, project and emulated controller from init(). A test queues its
// answers in a ScriptedInteraction first and triggers the action afterwards, since the request
// blocks in its dialog or question until an answer comes. It then checks the output lines, the
// frames the controller received and whether monitoring is as it was before.
class TestPlcActions : public QObject
{
    Q_OBJECT
    std::unique_ptr<menustest::OnlineShell> m_shell;
    // Registered by its address in registerDialogs(), so it has to outlive the window that holds
    // the pointer: cleanup() destroys the shell while this member stays. init() clears it by
    // assignment, which keeps the address the same.
    RecordedVerifyResults m_results;

    // Valid only between init() and cleanup(), as m_shell is empty outside of them. The helpers
    // below go through here and share that condition.
    MainWindow &window() { return m_shell->window(); }
    ActionPLC *plc() { return window().actionPlc(); }
    QStringList output() { return window().outputDock()->messages(); }
    // An empty output gives an empty string, because last() must not be called on an empty list. A
    // missing message then shows up as a failed comparison.
    QString lastLine()
    {
        const QStringList lines = output();
        return lines.isEmpty() ? QString() : lines.last();
    }

    // MAIN as an instruction list with the given text.
    bool setMainText(const QString &text)
    {
        // The switch to code mode 1 comes before the text is set, as the text edit belongs to that
        // mode. The new text replaces the whole program, so a test does not depend on what the
        // project contained.
        programWnd *m = mainProgram(window());
        if (!m || !m->switchCodeMode(1))
            return false;
        m->getTextEdit()->setPlainText(text);
        return true;
    }

    // The write, read and verify actions stay hidden until their dialogs are registered, and
    // verify needs the result receiver as well. Tests of these requests therefore call this before
    // they look at an action or trigger it.
    void registerDialogs()
    {
        PlcDialogFactory &f = plc()->dialogFactory();
        f.registerWriteDialog<ScriptedWriteDialog>();
        f.registerReadDialog<ScriptedReadDialog>();
        f.registerVerifyDialog<ScriptedVerifyDialog>();
        f.registerVerifyResult(&m_results);
    }

private slots:
    void init()
    {
        m_shell = std::make_unique<menustest::OnlineShell>();
        QVERIFY(m_shell->openProject());
        // MAIN need not be there as soon as openProject() returns, so it is waited for. Only then
        // can its window be made the active one, which matters because Compile works on the
        // current window.
        TV_TRY_VERIFY(mainProgram(window()));
        m_shell->activate(WND_PROGRAM, 0);
        m_results = RecordedVerifyResults();
        // These are statics and survive the shell. Without the reset, a selection mode left by one
        // write test would become the opening mode that the next one sees.
        ScriptedWriteDialog::exportItems.clear();
        ScriptedWriteDialog::exportOk = true;
        ActionPLC::lastWriteSelectionMode = 0;
        // A leftover upload file would let a request succeed that is meant to find none, as in the
        // "missing" row of the damaged-file test.
        QFile::remove(uploadFile());
    }
    // Qt Test calls this after a failed test too, so the window, the link and the emulator are
    // gone before the next init() builds new ones.
    void cleanup() { m_shell.reset(); }

    // ---- compile

    void compileAllWithOneError()
    {
        // "OUT Q5" is the faulty line; the rest of the program is valid. Compile errors in the
        // other tests are provoked with the same line.
        QVERIFY(setMainText(QStringLiteral("LD X0\nOUT Q5\nEND")));
        TV_TRIGGER(plc()->compileAllAction);
        const QStringList out = output();
        // The header, the start line, at least one error message and the verdict make four lines.
        // The check also guards the at() calls below, and on failure it prints the whole output.
        QVERIFY2(out.size() >= 4, qPrintable(out.join('|')));
        QCOMPARE(out.at(0), QString::fromLatin1(kCompileHeader));
        QCOMPARE(out.at(1), QStringLiteral("Start compile..."));
        QCOMPARE(out.last(), QStringLiteral("Compile failed ."));
        // Compile All saves whatever the result: Save is off again.
        QVERIFY(!window().menuFile()->isSaveEnabled());
    }

    void compileCurrentProgram()
    {
        QVERIFY(setMainText(QStringLiteral("LD X0\nOUT Y0\nEND")));
        // Save is switched on by hand, so that a compile that saved would be noticed by switching
        // it off, as Compile All does above.
        window().menuFile()->setSaveEnabled(true);
        TV_TRIGGER(plc()->compileAction);
        // The compile's own lines lie between the framing lines; the count is the one the
        // download sends: LD, OUT, the closing FEND and the END.
        QCOMPARE(output(), (QStringList{QString::fromLatin1(kCompileHeader),
                                        QStringLiteral("Start compile..."),
                                        QStringLiteral("MAIN.pgm  (4 Step)"),
                                        QStringLiteral("Compile succeed .")}));
        QVERIFY(window().menuFile()->isSaveEnabled()); // compile does not save
    }

    void compileWithSymbolTableActiveDoesNothing()
    {
        // The marker line shows that nothing was written: a compile starts its output with the
        // header, so the list would no longer be "before" alone.
        window().outputDock()->showMessages(true, {QStringLiteral("before")});
        // The factory makes a plain test window stand for the symbol table, as only the type of
        // the current window matters here. It is static, so it is emptied again right after use
        // and does not reach into later tests.
        MiddleWin::setWndFactory(WND_SYMBOL, [](const WndRequest &r) -> MdiWindowBase * {
            return new wstest::TestWnd(WND_SYMBOL, r.name);
        });
        window().middleWin()->showWindow(WND_SYMBOL, QStringLiteral("Symbol"), 0);
        MiddleWin::setWndFactory(WND_SYMBOL, {});
        // The request looks at the current window, so the test waits until the symbol window
        // really is the current one. Triggered earlier, the action could still find MAIN and
        // compile it.
        TV_TRY_COMPARE(window().middleWin()->getCurrentWndType(), WND_SYMBOL);
        TV_TRIGGER(plc()->compileAction);
        QCOMPARE(output(), QStringList{QStringLiteral("before")});
    }

    // ---- run and stop

    void runAndStop_data()
    {
        QTest::addColumn<bool>("run");
        QTest::addColumn<bool>("startsRunning");
        QTest::addColumn<bool>("monitoring");
        QTest::addColumn<QStringList>("commands");
        // Run first releases the forced stop relay (E82560) and then sets the two run relays
        // (E72360, E72460); the order is part of the expectation. Rows in which the controller is
        // already in the wanted state expect no command at all.
        const QStringList runFrames{"E82560", "E72360", "E72460"};
        QTest::newRow("run a stopped controller") << true << false << false << runFrames;
        QTest::newRow("run a running controller") << true << true << false << QStringList();
        QTest::newRow("stop a running controller")
            << false << true << false << QStringList{"E72560"};
        QTest::newRow("stop a stopped controller") << false << false << false << QStringList();
        QTest::newRow("run while monitoring") << true << false << true << runFrames;
        QTest::newRow("run a running controller while monitoring")
            << true << true << true << QStringList();
        QTest::newRow("stop while monitoring") << false << true << true << QStringList{"E72560"};
    }
    void runAndStop()
    {
        QFETCH(bool, run);
        QFETCH(bool, startsRunning);
        QFETCH(bool, monitoring);
        QFETCH(QStringList, commands);
        tvemu::Controller &c = m_shell->controller();
        c.setRunning(startsRunning);
        // The controller's state is set before monitoring starts, and the test waits for the
        // exchange to run. Otherwise the command could be triggered before there is an exchange to
        // interrupt.
        if (monitoring) {
            QVERIFY(m_shell->enter(menustest::Online::Monitoring));
            TV_TRY_VERIFY(linkRunning());
        }
        QSignalSpy stopped(communication::instance(), &communication::communicationDown);
        // Only frames from here on count. The answer below is queued before the trigger because
        // the question blocks the request until it is answered.
        c.clearReceivedFrames();
        tvtest::ScriptedInteraction ui;
        ui.answerButton(QMessageBox::Yes);
        TV_TRIGGER((run ? plc()->runAction : plc()->stopAction));
        // The question comes exactly once in every row, also where the controller is already in
        // the wanted state and no command follows.
        QCOMPARE(ui.shown().size(), 1);
        QCOMPARE(ui.shown().at(0).title, QStringLiteral("Tip"));
        QCOMPARE(ui.shown().at(0).text, run ? QStringLiteral("Perform the Run operations?")
                                            : QStringLiteral("Perform the Stop operations?"));
        QCOMPARE(runStopFrames(c.receivedFrames()), commands);
        QCOMPARE(c.running(), run);
        // Monitoring resumes after the command, and only when it was on.
        if (monitoring)
            TV_TRY_VERIFY(linkRunning());
        else
            QVERIFY(!linkRunning());
        QCOMPARE(isMonitoring(), monitoring);
    }

    // Over Ethernet the monitor that resumes after Stop registers its addresses again
    // before it reads anything.
    void stopOverEthernetRegistersAgain()
    {
        tvemu::Controller &c = m_shell->controller();
        c.setRunning(true);
        c.clearReceivedFrames();
        QVERIFY(m_shell->enter(menustest::Online::Monitoring));
        QString registration;
        // The controller was cleared before monitoring began, so with no command given the first
        // monitor frame found is the first one of this exchange. It is kept whole to be compared
        // with the one sent after Stop.
        TV_TRY_VERIFY(!(registration = firstMonitorFrameAfter(c.receivedFrames())).isEmpty());
        QVERIFY2(registration.startsWith(QLatin1String("E101400")), qPrintable(registration));
        // Reads follow the registration: the controller has it.
        TV_TRY_VERIFY(c.receivedFrames().filter(QStringLiteral("E001790")).size() >= 3);
        // Drops the first registration, so that it cannot be taken for the one after Stop.
        c.clearReceivedFrames();
        tvtest::ScriptedInteraction ui;
        ui.answerButton(QMessageBox::Yes);
        TV_TRIGGER(plc()->stopAction);
        QVERIFY(!c.running());
        QString first;
        // Monitoring is still running when Stop is triggered, so reads may arrive between the
        // clearing and the command. Searching only behind the E72560 frame leaves them out.
        TV_TRY_VERIFY(
            !(first = firstMonitorFrameAfter(c.receivedFrames(), QStringLiteral("E72560")))
                 .isEmpty());
        // The whole frame is compared, not just its prefix: after Stop the monitor registers the
        // same addresses as before.
        QCOMPARE(first, registration);
    }

    void runAnsweredNoSendsNothing()
    {
        tvemu::Controller &c = m_shell->controller();
        // The controller is stopped, so a Run that went through would send its commands and change
        // the state. That makes the empty command list below meaningful.
        c.setRunning(false);
        QVERIFY(m_shell->enter(menustest::Online::Monitoring));
        TV_TRY_VERIFY(linkRunning());
        c.clearReceivedFrames();
        tvtest::ScriptedInteraction ui;
        ui.answerButton(QMessageBox::No);
        TV_TRIGGER(plc()->runAction);
        QCOMPARE(runStopFrames(c.receivedFrames()), QStringList());
        QVERIFY(!c.running());
        QVERIFY(linkRunning()); // monitoring was left as it was
    }

    // ---- write

    void writeHandsTheListingToTheDialog()
    {
        registerDialogs();
        QVERIFY(plc()->writeAction->isVisible());
        QVERIFY(setMainText(QStringLiteral("LD X0\nOUT Y0\nEND")));
        QSignalSpy resume(plc(), &ActionPLC::monitorOnline);
        // Two rounds in one window: the first dialog is accepted and left in mode 2, the second
        // opens in mode 2, is cancelled and left in mode 3. The static ends at 3, so the mode is
        // kept after a cancelled dialog too.
        for (int round = 0; round < 2; ++round) {
            tvtest::ScriptedInteraction ui;
            // Stays -1 if the answer does not run or the dialog is of another type, which matches
            // neither expected mode.
            int appliedMode = -1;
            QString title;
            QStringList calls, listing;
            ui.answerDialog([&](QDialog *d) {
                auto *w = qobject_cast<ScriptedWriteDialog *>(d);
                if (!w)
                    return 0;
                title = w->windowTitle();
                // The values are copied out while the dialog is open, since nothing here
                // guarantees that it still exists after the request returns. The comparisons
                // follow outside the answer, where a failure ends the test.
                calls = w->calls;
                listing = w->listing;
                appliedMode = w->appliedMode;
                w->emitStartWrite();
                w->setSelectionMode(round == 0 ? 2 : 3);
                return round == 0 ? 1 : 0;
            });
            TV_TRIGGER(plc()->writeAction);
            // Nothing left in the queue means the write dialog really was opened in this round.
            QCOMPARE(ui.pendingAnswers(), 0);
            QCOMPARE(title, QStringLiteral("PLC Programma Write"));
            // The order in which the dialog is filled before it is shown: the listing, the size,
            // the selection mode and the password.
            QCOMPARE(calls, (QStringList{"list", "size", "mode", "password"}));
            // The typed program has three lines; the listing handed over has four, as the closing
            // FEND is put in before END.
            QCOMPARE(listing, (QStringList{"LD X0", "OUT Y0", "FEND", "END"}));
            // The second dialog opens in the mode the first was left in.
            QCOMPARE(appliedMode, round == 0 ? 0 : 2);
            const QStringList out = output();
            QCOMPARE(out.value(0),
                     QStringLiteral(
                         "------------ Tolvex : Project(Line) DownLoad message ------------"));
            QCOMPARE(out.value(1), QStringLiteral("Start compile..."));
            // The compile's own lines vary in number, so the last three are counted from the end.
            // The dialog's result alone decides between succeed and failed.
            QCOMPARE(out.mid(out.size() - 3),
                     (QStringList{"Compile succeed .", "Start download...",
                                  round == 0 ? "Download succeed ." : "Download failed ."}));
        }
        QCOMPARE(ActionPLC::lastWriteSelectionMode, 3);
        QCOMPARE(resume.count(), 0); // monitoring was off
    }

    void writeWithCompileErrorOpensNoDialog()
    {
        // The dialogs are registered, so it is the failed compile that keeps the write dialog from
        // opening, not a missing registration.
        registerDialogs();
        QVERIFY(setMainText(QStringLiteral("LD X0\nOUT Q5\nEND")));
        tvtest::ScriptedInteraction ui;
        TV_TRIGGER(plc()->writeAction);
        QCOMPARE(ui.shown().size(), 0);
        QCOMPARE(lastLine(), QStringLiteral("Compile failed ."));
    }

    void writeWhileMonitoringResumesOnce()
    {
        registerDialogs();
        QVERIFY(setMainText(QStringLiteral("LD X0\nOUT Y0\nEND")));
        // Write Program is offered while monitoring with writes, not while only monitoring.
        QVERIFY(m_shell->enter(menustest::Online::MonitoringWrite));
        TV_TRY_VERIFY(linkRunning());
        QSignalSpy resume(plc(), &ActionPLC::monitorOnline);
        tvtest::ScriptedInteraction ui;
        // The link can be seen stopped only while the dialog is open, because the request starts
        // it again before it is over. The answer therefore takes the sample, and the check follows
        // afterwards.
        bool linkStopped = false;
        ui.answerDialog([&](QDialog *) {
            linkStopped = !linkRunning();
            // A cancelled write has to give monitoring back just as a completed one does.
            return 0;
        });
        TV_TRIGGER(plc()->writeAction);
        QVERIFY(linkStopped);
        QCOMPARE(resume.count(), 1);
        QCOMPARE(resume.at(0).at(0).toBool(), true);
        TV_TRY_VERIFY(linkRunning());
    }

    // A request that ends early, the controller refusing its connection test, still gives
    // monitoring back: the mode stays on only with its exchange running.
    void refusedRequestResumesMonitoring_data()
    {
        QTest::addColumn<QString>("request");
        // Run and Stop ask before they test the connection, so one question is shown; Write
        // Program asks nothing. In its row the queued Yes is left unused, and no write dialog may
        // take its place.
        QTest::addColumn<int>("questions");
        QTest::newRow("Write Program") << "write" << 0;
        QTest::newRow("Run") << "run" << 1;
        QTest::newRow("Stop") << "stop" << 1;
    }
    void refusedRequestResumesMonitoring()
    {
        QFETCH(QString, request);
        QFETCH(int, questions);
        registerDialogs();
        QVERIFY(setMainText(QStringLiteral("LD X0\nOUT Y0\nEND")));
        // Write Program is offered while monitoring with writes.
        QVERIFY(m_shell->enter(menustest::Online::MonitoringWrite));
        TV_TRY_VERIFY(linkRunning());
        QSignalSpy resume(plc(), &ActionPLC::monitorOnline);
        tvemu::Controller &c = m_shell->controller();
        // The test's model read refused, its three resends too.
        c.addFault(tvemu::Fault(tvemu::Fault::Nak, "00E0202", 4));
        tvtest::ScriptedInteraction ui;
        ui.answerButton(QMessageBox::Yes);
        QAction *action = request == QLatin1String("write") ? plc()->writeAction
                          : request == QLatin1String("run") ? plc()->runAction
                                                            : plc()->stopAction;
        TV_TRIGGER(action);
        QCOMPARE(ui.shown().size(), questions); // no write dialog
        // Waits until the failed connection has been reported. The frames are cleared only after
        // that, so the monitor frame found next belongs to the exchange that was started again.
        TV_TRY_VERIFY(!m_shell->failures.isEmpty());
        c.clearReceivedFrames();
        TV_TRY_VERIFY(!firstMonitorFrameAfter(c.receivedFrames()).isEmpty());
        QVERIFY(linkRunning());
        QVERIFY(isMonitoring());
        if (request == QLatin1String("write")) {
            QCOMPARE(resume.count(), 1);
            QCOMPARE(resume.at(0).at(0).toBool(), true);
        }
    }

    // ---- read

    void readRebuildsMain()
    {
        registerDialogs();
        QVERIFY(plc()->readAction->isVisible());
        const QStringList uploaded{"LD X1", "OUT Y1", "END"};
        // Switched off beforehand, so that its return at the end shows the read marked the project
        // as modified.
        window().menuFile()->setSaveEnabled(false);
        tvtest::ScriptedInteraction ui;
        QString title;
        int appliedMode = -1;
        ui.answerDialog([&](QDialog *d) {
            auto *r = qobject_cast<ScriptedReadDialog *>(d);
            if (!r)
                return 0;
            title = r->windowTitle();
            appliedMode = r->appliedMode;
            r->emitStartRead();
            // Written while the dialog is still open, as a real upload would have finished by
            // then: the request reads the file as soon as the dialog has returned 1.
            writeUploadFile(listingUpload(uploaded));
            return 1;
        });
        TV_TRIGGER(plc()->readAction);
        QCOMPARE(title, QStringLiteral("Read Program"));
        QCOMPARE(appliedMode, 0);
        QCOMPARE(output(),
                 (QStringList{"------------ Tolvex : Project(Line) UpLoad message ------------",
                              "Start upload...", "Upload succeed ."}));
        // The upload has no FEND; in MAIN the list ends with FEND and the END is not part of the
        // window's lines. The file itself is gone once it has been taken in.
        QCOMPARE(mainLines(window()), (QStringList{"LD X1", "OUT Y1", "FEND"}));
        QVERIFY(!QFile::exists(uploadFile()));
        QVERIFY(window().menuFile()->isSaveEnabled()); // marked modified
    }

    // Subroutines the controller withholds come back locked; the next read starts clear.
    void readLocksWithheldPrograms()
    {
        registerDialogs();
        const QStringList uploaded{"LD X1", "CALL P1", "FEND", "LBL P1", "LD X2", "SRET", "END"};
        // The withheld upload comes first on purpose: the second read brings the same subroutine
        // without the signal, and lock state 0 then shows that the earlier lock did not stick.
        for (const bool withheld : {true, false}) {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog([&](QDialog *d) {
                auto *r = qobject_cast<ScriptedReadDialog *>(d);
                if (!r)
                    return 0;
                if (withheld) {
                    // The signal is sent before the file is written and the dialog closes, so the
                    // request knows which programs are withheld when it builds their windows.
                    SHEID_RESULT shield;
                    shield.subroutinesShielded = 1;
                    emit r->sendShield(shield);
                }
                r->emitStartRead();
                writeUploadFile(listingUpload(uploaded));
                return 1;
            });
            TV_TRIGGER(plc()->readAction);
            // The label P1 in the listing becomes the program SBR_1. The cast goes from the window
            // to its operations interface and gives null when the window is missing.
            auto *ops = dynamic_cast<ProgramWndOps *>(
                window().middleWin()->findWnd(WND_PROGRAM, QStringLiteral("SBR_1")));
            QVERIFY(ops);
            QCOMPARE(ops->lockState(), withheld ? 1 : 0);
        }
    }

    // A missing, cut or oversized upload file fails the upload and leaves the project.
    void readOfADamagedFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("write");
        const QByteArray whole = listingUpload({"LD X1", "OUT Y1", "END"});
        QTest::newRow("missing") << QByteArray() << false;
        // The file ends with "X0 start", 8 characters of 2 bytes each. Taking 5 bytes off leaves
        // 11 of those 16, so the cut lies inside the last string and everything before it is still
        // readable.
        QTest::newRow("truncated") << whole.left(whole.size() - 5) << true;
        QByteArray huge;
        {
            QDataStream s(&huge, QIODevice::WriteOnly);
            // The count claims 2147483632 lines and only one follows. It is a valid positive
            // qint32, so a check for negative counts does not catch it, and room must not be set
            // aside on its word.
            s << QStringLiteral("Instruction") << qint32(0x7FFFFFF0) << QStringLiteral("LD X1");
        }
        QTest::newRow("oversized count") << huge << true;
        // Settings of COM0 first, then a cut: the settings must not be taken either.
        QByteArray settingsThenCut;
        {
            QDataStream s(&settingsThenCut, QIODevice::WriteOnly);
            s << QStringLiteral("Instruction") << qint32(1) << QStringLiteral("END");
            s << QStringLiteral("COM0 protocol config") << QStringLiteral("NONE");
            // Five entries are announced and one is there, so the file breaks off only after the
            // instructions and the COM0 setting have been read.
            s << QStringLiteral("Config") << qint32(5) << QStringLiteral("K1");
        }
        QTest::newRow("settings then cut") << settingsThenCut << true;
    }
    void readOfADamagedFileChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, write);
        registerDialogs();
        QVERIFY(setMainText(QStringLiteral("LD X0\nOUT Y0\nEND")));
        const QStringList before = mainLines(window());
        // Cleared after the text is set, as only the read may be the cause if Save is on at the
        // end.
        window().menuFile()->setSaveEnabled(false);
        tvtest::ScriptedInteraction ui;
        ui.answerDialog([&](QDialog *) {
            if (write)
                writeUploadFile(bytes);
            // The dialog reports success in every row. The failure has to be found in the file, or
            // in its absence.
            return 1;
        });
        TV_TRIGGER(plc()->readAction);
        QCOMPARE(lastLine(), QStringLiteral("Upload failed ."));
        QCOMPARE(mainLines(window()), before);
        QVERIFY(!window().menuFile()->isSaveEnabled());
    }

    // An interrupt program read into the open project takes the name the tree shows, so
    // the project saves and reopens with it.
    void readInterruptProgramSaves()
    {
        registerDialogs();
        // The FEND closes the main program and the INT_5 line opens the interrupt program, so the
        // read has to split this list into two windows.
        const QStringList uploaded{"LD X1", "OUT Y1", "FEND", "INT_5",
                                   "LD X5", "OUT Y5", "IRET", "END"};
        {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog([&](QDialog *d) {
                auto *r = qobject_cast<ScriptedReadDialog *>(d);
                if (!r)
                    return 0;
                r->emitStartRead();
                writeUploadFile(listingUpload(uploaded));
                return 1;
            });
            TV_TRIGGER(plc()->readAction);
        }
        QCOMPARE(lastLine(), QStringLiteral("Upload succeed ."));
        // The window and the tree must agree on the long name, since the saved project is opened
        // again by it. A window under the short name would be a second name for the same program.
        QVERIFY(window().middleWin()->findWnd(WND_PROGRAM, QStringLiteral("INT_5(I005)")));
        QVERIFY(!window().middleWin()->findWnd(WND_PROGRAM, QStringLiteral("INT_5")));
        QStringList programs;
        window().projectTreeDock()->getTreeView()->getProgramFileNames(programs);
        QCOMPARE(programs, (QStringList{"MAIN", "INT_5(I005)"}));

        tvtest::ScriptedInteraction ui;
        TV_TRIGGER(window().actionFile()->saveAction());
        QCOMPARE(ui.messageTexts(), QStringList());
        // Taken before the project is closed, as the instance is null afterwards. The open dialog
        // below is answered with it.
        const QString path = project::instance()->path();
        TV_TRIGGER(window().actionFile()->closeAction());
        QVERIFY(!project::instance());
        ui.answerText(path);
        TV_TRIGGER(window().actionFile()->openAction());
        QVERIFY(project::instance());
        programs.clear();
        window().projectTreeDock()->getTreeView()->getProgramFileNames(programs);
        QCOMPARE(programs, (QStringList{"MAIN", "INT_5(I005)"}));
    }

    void readCancelledIsAFailedUpload()
    {
        registerDialogs();
        tvtest::ScriptedInteraction ui;
        // Cancelling is reported with the same closing line as a damaged or missing file.
        ui.answerDialog([](QDialog *) { return 0; });
        TV_TRIGGER(plc()->readAction);
        QCOMPARE(lastLine(), QStringLiteral("Upload failed ."));
    }

    // ---- verify

    void verify_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<QStringList>("uploaded");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("parameters");
        // The comparison ignores case and the kind and number of blanks: "ld  x0" and "OUT<tab>Y0"
        // stand for the project's LD X0 and OUT Y0.
        QTest::newRow("same program, other case and blanks")
            << 1 << QStringList{"ld  x0", "OUT\tY0", "fend", "END"} << "fit"
            << "";
        // Only what was chosen is compared: the parameters are left unsaid.
        QTest::newRow("other program")
            << 1 << QStringList{"LD X1", "OUT Y0", "FEND", "END"} << "inconformity"
            << "";
        QTest::newRow("one line more")
            << 3 << QStringList{"LD X0", "OUT Y0", "FEND", "NOP", "END"} << "inconformity"
            << "inconformity";
        // The uploaded program equals the project's, yet the program result stays empty: what was
        // not chosen is not reported, not even as fitting.
        QTest::newRow("parameters only") << 2 << QStringList{"LD X0", "OUT Y0", "FEND", "END"} << ""
                                         << "inconformity";
    }
    void verify()
    {
        QFETCH(int, scope);
        QFETCH(QStringList, uploaded);
        QFETCH(QString, program);
        QFETCH(QString, parameters);
        registerDialogs();
        QVERIFY(plc()->verifyAction->isVisible());
        QVERIFY(setMainText(QStringLiteral("LD X0\nOUT Y0\nEND")));
        ScriptedVerifyDialog::scope = scope;
        tvtest::ScriptedInteraction ui;
        ui.answerDialog([&](QDialog *d) {
            if (!qobject_cast<ScriptedVerifyDialog *>(d))
                return 0;
            writeUploadFile(listingUpload(uploaded));
            return 1;
        });
        TV_TRIGGER(plc()->verifyAction);
        // The old result is cleared before the new one is set and shown, so a result from an
        // earlier comparison cannot stay in view.
        QCOMPARE(m_results.calls, (QStringList{"clear", "set", "show"}));
        QCOMPARE(m_results.scope, scope);
        QCOMPARE(m_results.program, program);
        QCOMPARE(m_results.parameters, parameters);
        QVERIFY(!QFile::exists(uploadFile()));
        // The record is emptied so that the second action is seen alone: it shows the last result
        // again and neither clears it nor compares anew.
        m_results.calls.clear();
        TV_TRIGGER(plc()->verifyResultAction);
        QCOMPARE(m_results.calls, QStringList{"show"});
    }

    void verifyWithoutUploadReportsNoFit()
    {
        registerDialogs();
        QVERIFY(setMainText(QStringLiteral("LD X0\nOUT Y0\nEND")));
        ScriptedVerifyDialog::scope = 1;
        tvtest::ScriptedInteraction ui;
        // The dialog is accepted but there is no file. The receiver is then not called at all, not
        // even to clear, and the output carries the failure.
        ui.answerDialog([](QDialog *) { return 1; }); // no file written
        TV_TRIGGER(plc()->verifyAction);
        QVERIFY(m_results.calls.isEmpty());
        QCOMPARE(lastLine(), QStringLiteral("Upload failed ."));
    }

    // The RZ50 series uploads machine code: the words decode into the listing, which the
    // read puts into MAIN and the verify compares.
    void rz50ReadAndVerify()
    {
        registerDialogs();
        tvemu::ControllerConfig cfg;
        cfg.model = QStringLiteral("RZ50");
        // The emulated controller and the project's model are changed together, so that the
        // connection test meets the model the project expects.
        m_shell->controller().reset(cfg);
        specificPLC *model = specificPLC::instance();
        model->setModel(QStringLiteral("RZ50"), QStringLiteral("RZ series/RZ50"));
        // The instruction table depends on the model, so it is loaded again after setModel() and
        // before lines are encoded or decoded.
        insModule::instance()->loadInstructionTable();
        QVERIFY(isRZ50Series());
        const QByteArray file = machineCodeUpload({"LD M100", "OUT Y1", "FEND", "END"});
        QVERIFY(!file.isEmpty());

        tvtest::ScriptedInteraction ui;
        ui.answerDialog([&](QDialog *) {
            writeUploadFile(file);
            return 1;
        });
        TV_TRIGGER(plc()->readAction);
        QCOMPARE(lastLine(), QStringLiteral("Upload succeed ."));
        QCOMPARE(mainLines(window()), (QStringList{"LD M100", "OUT Y1", "FEND"}));

        // The project's listing (a classic project under an RZ50 model) is "END" alone:
        // the uploaded program does not fit, an uploaded "END" does.
        ScriptedVerifyDialog::scope = 1;
        // One interaction serves three requests in turn. Each answer is queued just before its
        // trigger, so the order of uploads follows the order of requests.
        ui.answerDialog([&](QDialog *) {
            writeUploadFile(file);
            return 1;
        });
        TV_TRIGGER(plc()->verifyAction);
        QCOMPARE(m_results.program, QStringLiteral("inconformity"));
        ui.answerDialog([&](QDialog *) {
            writeUploadFile(machineCodeUpload({"END"}));
            return 1;
        });
        TV_TRIGGER(plc()->verifyAction);
        QCOMPARE(m_results.program, QStringLiteral("fit"));
    }

    // ---- machine-code export

    void exportWritesTheMainProgramWords_data()
    {
        // The stream is "StartProgram", the number of items that follow, and the items. The first
        // row has three words and a closing 0F00 is added, which makes 8 bytes of code.
        QTest::addColumn<QStringList>("stream");
        QTest::addColumn<QByteArray>("code");
        QTest::newRow("main program") << QStringList{"StartProgram", "3", "4400", "2064", "1234"}
                                      << QByteArray::fromHex("440020641234"
                                                             "0F00");
        // Nine items follow the count. 4400 and 6666 are kept, the 0F00 inside the stream and the
        // extension with AAAA and BBBB are left out, and 1C00 5555 comes after 6666 although it
        // stands before it in the stream. One 0F00 closes the code, 10 bytes in all.
        QTest::newRow("0F00 dropped, extension left out, 1C00 written")
            << QStringList{"StartProgram", "9",    "4400", "0F00",        "Extension_2", "AAAA",
                           "BBBB",         "1C00", "5555", "Extension_0", "6666"}
            << QByteArray::fromHex("4400"
                                   "6666"
                                   "1C00"
                                   "5555"
                                   "0F00");
        // An empty program still gives a valid file: the code is the closing 0F00 alone, 2 bytes.
        QTest::newRow("nothing after the count")
            << QStringList{"StartProgram", "0"} << QByteArray::fromHex("0F00");
    }
    void exportWritesTheMainProgramWords()
    {
        QFETCH(QStringList, stream);
        QFETCH(QByteArray, code);
        registerDialogs();
        QVERIFY(setMainText(QStringLiteral("LD X0\nOUT Y0\nEND")));
        // The project is made for another model, and the export is open only to the QV20. The
        // model is switched after the program text has been set.
        specificPLC::instance()->setModel(QStringLiteral("QV20"),
                                          QStringLiteral("QV series/QV20-16"));
        QVERIFY(isQV20OrQV35_16());
        ScriptedWriteDialog::exportItems = stream;
        const QString path = m_shell->shell().home().path(QStringLiteral("out/main.mc"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        {
            QFile old(path); // an older, longer export is replaced
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(500, 'x'));
        }
        tvtest::ScriptedInteraction ui;
        ui.answerText(path);
        // Set to a value the test can recognise: the export uses the write dialog too, and the
        // user's last choice must be 4 again when it is over.
        ActionPLC::lastWriteSelectionMode = 4;
        // The project tree's "Export Machine Code".
        emit window().projectTreeDock()->getTreeView()->rightMenu()->sigExportProgramMachineCode();
        QCOMPARE(lastLine(), QStringLiteral("Export succeed ."));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The header takes 28 bytes: 4 for "RQMC", 19 for the date and time, a zero byte and 4 for
        // the length. With the first row's 8 bytes of code the file has 36, so nothing of the old
        // 500 may be left.
        QCOMPARE(bytes.size(), 28 + code.size());
        QCOMPARE(bytes.left(4), QByteArray("RQMC"));
        QVERIFY(QDateTime::fromString(QString::fromLatin1(bytes.mid(4, 19)),
                                      QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                    .isValid());
        QCOMPARE(bytes.at(23), '\0');
        QByteArray length(4, '\0');
        // The length field counts the code without the header, lowest byte first: 8 bytes of code
        // are stored as 08 00 00 00.
        plctest::putLittleEndian(length, 0, quint32(code.size()), 4);
        QCOMPARE(bytes.mid(24, 4), length);
        QCOMPARE(bytes.mid(28), code);
        QCOMPARE(ActionPLC::lastWriteSelectionMode, 4);
    }

    void exportFailureKeepsTheSelectionMode()
    {
        registerDialogs();
        QVERIFY(setMainText(QStringLiteral("LD X0\nOUT Y0\nEND")));
        specificPLC::instance()->setModel(QStringLiteral("QV20"),
                                          QStringLiteral("QV series/QV20-16"));
        // The stream does not begin with "StartProgram", so it is rejected before any file is
        // created at the chosen path.
        ScriptedWriteDialog::exportItems = QStringList{"NotAProgram", "1"};
        const QString path = m_shell->shell().home().path(QStringLiteral("bad.mc"));
        tvtest::ScriptedInteraction ui;
        ui.answerText(path);
        plc()->onExportProgramMachineCode();
        QCOMPARE(lastLine(), QStringLiteral("Export failed ."));
        QVERIFY(!QFile::exists(path));
        // The second way to fail: here the dialog itself reports that it could not produce the
        // export. The output line is the same.
        ScriptedWriteDialog::exportOk = false;
        ui.answerText(path);
        plc()->onExportProgramMachineCode();
        QCOMPARE(lastLine(), QStringLiteral("Export failed ."));
    }

    // A disk that fills up during the export: it says so and the older file stays.
    void exportOnAFullDiskKeepsTheOldFile_data()
    {
        // The number of bytes that can still be written. With 0 the first write fails; 20 is less
        // than the 28 bytes of the header, so the export breaks off after part of it has been
        // written.
        QTest::addColumn<qint64>("room");
        QTest::newRow("no room") << qint64(0);
        QTest::newRow("header only") << qint64(20);
    }
    void exportOnAFullDiskKeepsTheOldFile()
    {
        QFETCH(qint64, room);
        registerDialogs();
        QVERIFY(setMainText(QStringLiteral("LD X0\nOUT Y0\nEND")));
        specificPLC::instance()->setModel(QStringLiteral("QV20"),
                                          QStringLiteral("QV series/QV20-16"));
        ScriptedWriteDialog::exportItems = QStringList{"StartProgram", "3", "4400", "2064", "1234"};
        const QString path = m_shell->shell().home().path(QStringLiteral("out/main.mc"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        const QByteArray old(500, 'x');
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(old), qint64(old.size()));
        }
        tvtest::ScriptedInteraction ui;
        ui.answerText(path);
        {
            // The limit covers only the request. The block ends before the old file is read back,
            // so the checks run under normal conditions.
            tvtest::WriteBudget budget(room);
            emit window()
                .projectTreeDock()
                ->getTreeView()
                ->rightMenu()
                ->sigExportProgramMachineCode();
        }
        QCOMPARE(lastLine(), QStringLiteral("Export failed ."));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), old);
        // The folder holds the old file and nothing else: the broken-off export leaves no partial
        // file beside it.
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files),
                 QStringList{"main.mc"});
    }

    void exportOnlyForTheQv20()
    {
        registerDialogs();
        tvtest::ScriptedInteraction ui;
        window().outputDock()->showMessages(true, {QStringLiteral("before")});
        plc()->onExportProgramMachineCode(); // the RZ30 project
        // The request ends before it asks for a file name, and the marker line shows that it has
        // not touched the output either.
        QCOMPARE(ui.shown().size(), 0);
        QCOMPARE(output(), QStringList{QStringLiteral("before")});
    }

    // Monitoring on, the export or the write ended early (the file dialog cancelled, the
    // projects of another model): the monitoring the request stopped goes on.
    void earlyEndResumesMonitoring_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("export, file dialog cancelled") << "QV20";
        QTest::newRow("export, not a QV20") << "RZ30";
    }
    void earlyEndResumesMonitoring()
    {
        QFETCH(QString, model);
        registerDialogs();
        QVERIFY(setMainText(QStringLiteral("LD X0\nOUT Y0\nEND")));
        QVERIFY(m_shell->enter(menustest::Online::Monitoring));
        TV_TRY_VERIFY(linkRunning());
        // The model is changed only after monitoring has started, so the exchange begins with the
        // project's own model. In the other row the RZ30 stays and the request ends before the
        // file dialog, leaving the queued answer unused.
        if (model == "QV20")
            specificPLC::instance()->setModel(QStringLiteral("QV20"),
                                              QStringLiteral("QV series/QV20-16"));
        QSignalSpy resume(plc(), &ActionPLC::monitorOnline);
        tvtest::ScriptedInteraction ui;
        ui.answerText(QString()); // the save dialog cancelled
        emit window().projectTreeDock()->getTreeView()->rightMenu()->sigExportProgramMachineCode();
        // The mode must have stayed on, the resume signal must come once and carry true, and the
        // exchange must really run again. The mode alone would not show that the exchange had
        // stopped for good.
        QVERIFY(isMonitoring());
        QCOMPARE(resume.count(), 1);
        QCOMPARE(resume.at(0).at(0).toBool(), true);
        TV_TRY_VERIFY(linkRunning());
    }

    // ---- firmware image, the small requests

    void firmwareImageChecks_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("warning"); // empty: the update dialog opens
        // The limit counts the body without the 64-byte header and includes its end value: 900000
        // passes, 900001 does not.
        QTest::newRow("900000 body bytes") << plctest::firmwareImage(900000) << QString();
        QTest::newRow("900001 body bytes")
            << plctest::firmwareImage(900001) << QStringLiteral("ROM size greater than 900K !");
        QByteArray header = plctest::firmwareImage(10);
        // One changed byte in the header is enough to make its checksum wrong, while the body
        // stays intact.
        header[3] = char(header.at(3) + 1);
        QTest::newRow("header checksum") << header << QStringLiteral("ROM head check error !");
        QByteArray body = plctest::firmwareImage(10);
        // Offset 70 is byte 6 of the body, as the header takes the first 64. The header still
        // agrees with its own checksum, so the error is found in the data.
        body[70] = char(body.at(70) + 1);
        QTest::newRow("body checksum") << body << QStringLiteral("ROM data check error !");
        // A file shorter than its header has no body and a zero length field.
        QTest::newRow("short file")
            << QByteArray(20, '\x01') << QStringLiteral("ROM head check error !");
        // An image with 10 body bytes is 74 bytes long. Cut to 73 it has 9, one fewer than its
        // header states.
        QTest::newRow("cut body") << plctest::firmwareImage(10).left(73)
                                  << QStringLiteral("ROM length error !");
    }
    void firmwareImageChecks()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, warning);
        QByteArray shownHeader;
        // Stays -1 when the dialog is not created, so a refused image can be told from one with an
        // empty body.
        int shownBody = -1;
        plc()->dialogFactory().registerFirmware(
            [&](const QByteArray &h, const QString &body, QWidget *parent) {
                shownHeader = h;
                shownBody = body.size();
                // The request shows the dialog made here in place of the real one. The parent
                // passed in owns it, and the header and body are recorded before it appears.
                auto *d = new QDialog(parent);
                d->setWindowTitle(QStringLiteral("update"));
                return d;
            });
        QVERIFY(plc()->updateRomAction->isVisible());
        const QString path = m_shell->shell().home().path(QStringLiteral("image.doro"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        tvtest::ScriptedInteraction ui;
        ui.answerText(path);
        // Queued in every row, but used only when the image passes. For a refused image the
        // warning is the only thing shown.
        ui.answerDialog([](QDialog *) { return 0; });
        TV_TRIGGER(plc()->updateRomAction);
        if (warning.isEmpty()) {
            QCOMPARE(ui.messageTexts(), QStringList());
            QCOMPARE(shownHeader, file.left(64));
            QCOMPARE(shownBody, file.size() - 64);
        } else {
            QCOMPARE(ui.messageTexts(), QStringList{warning});
            QCOMPARE(shownBody, -1);
        }
    }

    // Each small request runs its registered dialog once the connection test passed.
    void smallRequestsRunTheirDialogs_data()
    {
        QTest::addColumn<int>("kind");
        // The action is given by name because the data function runs before init(): at that time
        // there is no window yet, and so no action to point to. The kind travels as an int and is
        // turned back into the enum in the test.
        QTest::addColumn<QString>("action");
        using M = PlcDialogFactory::Modal;
        QTest::newRow("storage") << int(M::Storage) << "cleanStorageAction";
        QTest::newRow("clock") << int(M::Clock) << "setTimeAction";
        QTest::newRow("recover") << int(M::Recover) << "recoverAction";
    }
    void smallRequestsRunTheirDialogs()
    {
        QFETCH(int, kind);
        QFETCH(QString, action);
        QAction *a = action == "cleanStorageAction" ? plc()->cleanStorageAction
                     : action == "setTimeAction"    ? plc()->setTimeAction
                                                    : plc()->recoverAction;
        m_shell->controller().clearReceivedFrames();
        plc()->dialogFactory().registerModal(PlcDialogFactory::Modal(kind), [](QWidget *parent) {
            auto *d = new QDialog(parent);
            d->setWindowTitle(QStringLiteral("scripted"));
            return d;
        });
        QVERIFY(a->isVisible());
        tvtest::ScriptedInteraction ui;
        ui.answerDialog([](QDialog *) { return 0; });
        if (action == "recoverAction")
            plc()->PLCRecover(); // disabled in the menu until a project's model allows it
        else
            TV_TRIGGER(a);
        QCOMPARE(ui.shown().size(), 1);
        QCOMPARE(ui.shown().at(0).call, QStringLiteral("dialog"));
        QCOMPARE(ui.shown().at(0).title, QStringLiteral("scripted"));
    }

    // The write dialog wrote new IP settings: the controller restarts and the link takes
    // its new address.
    void restartAfterSetIp()
    {
        // The restart goes out over the old address, so the link has to work there before the new
        // settings are put in place.
        QVERIFY(communication::instance()->testConnection());
        specificPLC::instance()->setIPAddress1({QStringLiteral("127.0.0.7"),
                                                QStringLiteral("255.0.0.0"),
                                                QStringLiteral("127.0.0.1")});
        plc()->resetDeviceAfterSetIpSlot();
        QCOMPARE(lastLine(), QStringLiteral("After Set Ip Restart PLC..."));
        // Unanswered: the emulator's thread may read the frame after the link has ended.
        TV_TRY_COMPARE(m_shell->controller().warmStartCount(), 1);
        // Only the first of the three strings is the target address. The link takes it although
        // the emulator was reached on the old one.
        QString ip;
        int port = 0;
        window().ethernetTarget(ip, port);
        QCOMPARE(ip, QStringLiteral("127.0.0.7"));
    }

    // A controller whose password protects the clock refuses PLC Set Time; without one
    // the clock dialog opens.
    void clockRefusedWhileEncrypted_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("refused");
        // The refused row gives the controller a password of 64 characters; in the other row none
        // is set and the controller stays as init() made it.
        QTest::newRow("protected") << QString(64, QLatin1Char('A')) << true;
        QTest::newRow("no password") << QString() << false;
    }
    void clockRefusedWhileEncrypted()
    {
        QFETCH(QString, password);
        QFETCH(bool, refused);
        if (!password.isEmpty())
            m_shell->controller().setPassword(tvemu::Controller::PasswordKey, password);
        plc()->dialogFactory().registerModal(PlcDialogFactory::Modal::Clock, [](QWidget *parent) {
            auto *d = new QDialog(parent);
            d->setWindowTitle(QStringLiteral("clock"));
            return d;
        });
        tvtest::ScriptedInteraction ui;
        // Both kinds of answer are queued, and which one is used depends on the row. Exactly one
        // thing is shown either way: the warning or the clock dialog, not one after the other.
        ui.answerButton(QMessageBox::Yes);
        ui.answerDialog([](QDialog *) { return 0; });
        TV_TRIGGER(plc()->setTimeAction);
        QCOMPARE(ui.shown().size(), 1);
        if (refused) {
            QCOMPARE(ui.shown().at(0).call, QStringLiteral("message"));
            QCOMPARE(ui.shown().at(0).title, QStringLiteral("Warning"));
            QCOMPARE(ui.shown().at(0).text,
                     QStringLiteral("Clock register has been encrypted.\n"
                                    "To read and write, clear the password first."));
        } else {
            QCOMPARE(ui.shown().at(0).call, QStringLiteral("dialog"));
            QCOMPARE(ui.shown().at(0).title, QStringLiteral("clock"));
        }
    }

    // After the write dialog set new IP settings, the link connects to the new address.
    void ipChangeBecomesTheLinkTarget()
    {
        specificPLC::instance()->setIPAddress1({QStringLiteral("127.0.0.9"),
                                                QStringLiteral("255.0.0.0"),
                                                QStringLiteral("127.0.0.1")});
        applyPlcIpToCommConfig(); // what the write dialog calls
        QString ip;
        int port = 0;
        window().ethernetTarget(ip, port);
        QCOMPARE(ip, QStringLiteral("127.0.0.9"));
        specificPLC::instance()->setIPAddress1({QStringLiteral("not an address")});
        window().applyPlcIpToCommConfig();
        window().ethernetTarget(ip, port);
        QCOMPARE(ip, QStringLiteral("127.0.0.9"));
    }
};

// The requests are offered once their dialogs are registered.
class TestPlcOffer : public QObject
{
    Q_OBJECT
private slots:
    void hiddenUntilRegistered()
    {
        // A bare ActionPLC without a window or a project: which requests are offered depends on
        // the registrations alone.
        ActionPLC a;
        for (QAction *x : {a.compileAction, a.compileAllAction, a.runAction, a.stopAction})
            QVERIFY(x->isVisible());
        for (QAction *x : {a.writeAction, a.readAction, a.verifyAction, a.verifyResultAction,
                           a.cleanStorageAction, a.setTimeAction, a.updateRomAction,
                           a.passwordLoginAction, a.passwordClearAction, a.recoverAction,
                           a.onlineModificationAction, a.lookMessageAction, a.boardInfoAction})
            QVERIFY(!x->isVisible());
        QSignalSpy changed(&a, &ActionPLC::offeredRequestsChanged);
        a.dialogFactory().registerWriteDialog<ScriptedWriteDialog>();
        QVERIFY(a.writeAction->isVisible());
        a.dialogFactory().registerVerifyDialog<ScriptedVerifyDialog>();
        // The verify dialog by itself offers nothing; registering the result receiver then makes
        // both the verify and the result action visible.
        QVERIFY(!a.verifyAction->isVisible()); // the result dialog is needed too
        RecordedVerifyResults results;
        a.dialogFactory().registerVerifyResult(&results);
        QVERIFY(a.verifyAction->isVisible());
        QVERIFY(a.verifyResultAction->isVisible());
        // One signal for each of the three registrations, including the verify dialog's, which did
        // not make anything visible by itself.
        QCOMPARE(changed.count(), 3);
        QCOMPARE(a.writeAction->shortcut(), QKeySequence(QStringLiteral("F8")));
        QCOMPARE(a.compileAllAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+F7")));
    }

    // The program registers the dialogs it has at start-up: these requests are reachable.
    void offeredByTheProgram()
    {
        // The plain shell starts the program with its own dialogs, without any registration by the
        // test, so this covers the start-up itself.
        shelltest::Shell shell;
        MainWindow &w = shell.window();
        ActionPLC *a = w.actionPlc();
        for (QAction *x : {a->writeAction, a->readAction, a->verifyAction, a->verifyResultAction,
                           a->compileAllAction, a->compileAction, a->runAction, a->stopAction,
                           a->cleanStorageAction, a->setTimeAction, a->passwordLoginAction,
                           a->passwordClearAction, a->updateRomAction, a->warmStartAction,
                           a->recoverAction, a->lookMessageAction})
            QVERIFY2(x->isVisible(), qPrintable(x->text()));
        // Never offered: the board information and online modification.
        for (QAction *x : {a->boardInfoAction, a->onlineModificationAction})
            QVERIFY2(!x->isVisible(), qPrintable(x->text()));
        // Forced clearance stays disabled; warm start is for the RZ60 alone.
        QVERIFY(!a->recoverAction->isEnabled());
        QVERIFY(w.menuPlc()->verifyMenu()->menuAction()->isVisible());
        QVERIFY(w.menuPlc()->passwordMenu()->menuAction()->isVisible());
        const QString path = shell.home().path(QStringLiteral("projects/Line.tvp"));
        // Opening a project brings the PLC menu into view. The model of this project allows
        // neither warm start nor forced clearance, so both actions are visible but remain
        // disabled.
        QVERIFY(shelltest::makeProject(path));
        QVERIFY(shell.openThroughFileMenu(path));
        QVERIFY(w.menuPlc()->menu()->menuAction()->isVisible());
        QVERIFY(w.menuPlc()->menu()->actions().contains(a->writeAction));
        QVERIFY(!a->warmStartAction->isEnabled());
        QVERIFY(!a->recoverAction->isEnabled());
    }
};

TV_TEST_CLASS(TestPlcOffer)

// The Information Output after Compile All of a program with one error, as the user sees
// it, kept as plc-compile.png beside the test program.
class TestPlcCompileShot : public QObject
{
    Q_OBJECT
private slots:
    void compileAllPng()
    {
        menustest::OnlineShell s(false);
        MainWindow &w = s.window();
        w.resize(1280, 760);
        w.show();
        // The window has to be on screen before it can be grabbed with its docks laid out, and the
        // output dock's visibility is checked further down.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(s.openProject());
        TV_TRY_VERIFY(mainProgram(w));
        programWnd *m = mainProgram(w);
        QVERIFY(m->switchCodeMode(1));
        // The first pair of lines is valid and the second is not, so the picture shows one error
        // that is not on the first lines of the program.
        m->getTextEdit()->setPlainText(QStringLiteral("LD X0\nOUT Y0\nLD X1\nOUT Q5\nEND"));
        // The fixture hides the PLC requests; any registration shows again what the
        // program offers.
        w.actionPlc()->dialogFactory().registerFirmware({});
        QVERIFY(w.actionPlc()->compileAllAction->isVisible());
        TV_TRIGGER(w.actionPlc()->compileAllAction);
        const QStringList out = w.outputDock()->messages();
        QCOMPARE(out.value(0), QString::fromLatin1(kCompileHeader));
        QCOMPARE(out.value(out.size() - 1), QStringLiteral("Compile failed ."));
        // Exactly one output line may name the faulty instruction; a message given twice would
        // show in the picture and fails here.
        QCOMPARE(out.filter(QStringLiteral("OUT Q5")).size(), 1); // the one error
        QVERIFY(w.outputDock()->isVisible());
        // Only for the picture: queued layout and paint settle (no check follows).
        QTest::qWait(tvtest::scaledMs(100));
        const QString file =
            QDir(QCoreApplication::applicationDirPath()).filePath("plc-compile.png");
        QVERIFY(w.grab().save(file));
        QVERIFY(QFileInfo(file).size() > 0);
    }
};

TV_TEST_CLASS(TestPlcCompileShot)
TV_TEST_CLASS(TestPlcActions)
#include "tst_plcactions.moc"
