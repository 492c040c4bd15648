// Link faults where the user meets them in the running program, against the controller
// emulator over TCP: replies that answer another request while monitoring, a PLC Write,
// Read or Verify the controller refuses or leaves unanswered, and a project with an interrupt
// program read from the controller and then saved through the File menu.
#include "roadshell.h"

#include "actiondebug.h"
#include "actionfile.h"
#include "actiongroups.h"
#include "actionplc.h"
#include "communication.h"
#include "fbprogramwnd.h"
#include "instructionbaseclass.h"
#include "mainwindow.h"
#include "menuplcwritedialog.h"
#include "middlewin.h"
#include "outputdock.h"
#include "programwnd.h"
#include "project.h"
#include "readprojectdlg.h"
#include "transferprogressdlg.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "symbolwnd.h"
#include "tcpemulator.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "verifyprojectdlg.h"
#include "useraction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <functional>

using roadtest::elementOf;
using roadtest::programList;
using roadtest::RoadShell;
using roadtest::transferThroughMenu;
using tvemu::Controller;
using tvemu::ControllerConfig;
using tvemu::Fault;

namespace {

// The texts of a dialog's labels, joined.
QString labelTexts(QDialog *d)
{
    QStringList texts;
    for (const QLabel *l : d->findChildren<QLabel *>())
        texts << l->text();
    return texts.join(QLatin1Char('\n'));
}

QStringList treeItems(MainWindow &w)
{
    QStringList texts;
    QStandardItemModel *model = w.projectTreeDock()->getTreeView()->getModel();
    if (!model)
        return texts;
    const QList<QStandardItem *> all =
        model->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive);
    for (const QStandardItem *i : all)
        texts << i->text();
    return texts;
}

// A left click on the project tree's item of that text.
bool clickTreeItem(MainWindow &w, const QString &text)
{
    ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
    const QList<QStandardItem *> found =
        tree->getModel()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return false;
    tree->scrollTo(found.first()->index());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualRect(found.first()->index()).center());
    return true;
}

} // namespace

class TestTransferFaults : public QObject
{
    Q_OBJECT
    std::unique_ptr<RoadShell> m_road;

    MainWindow &window() { return m_road->window(); }

    void startController(const QString &model)
    {
        ControllerConfig cfg;
        cfg.model = model;
        cfg.points = 32;
        cfg.running = true;
        m_road->controller().reset(cfg);
    }

    // A project of the model with "MOV D100 D101" in MAIN, monitored from the program view
    // until the view shows the controller's D100 (9); shown gives what it shows for D100.
    void monitorD100(const QString &model, std::function<QString()> &shown)
    {
        startController(model);
        Controller &controller = m_road->controller();
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Mon") + model, model));
        QVERIFY(m_road->typeProgram({"LD X0", "MOV D100 D101"}));
        instructionBaseClass *move = elementOf(w, QStringLiteral("MOV D100 D101"));
        QVERIFY(move);
        shown = [move] {
            QStringList values;
            move->getMonitorValues(values);
            return values.value(0);
        };
        controller.setDevice(QStringLiteral("D"), 100, 9);
        ActionDebug *debug = w.actionDebug();
        debug->monitoringAction->setChecked(true);
        QVERIFY(debug->monitoringAction->isChecked());
        TV_TRY_COMPARE(shown(), QStringLiteral("9"));
    }

private slots:
    void initTestCase()
    {
        registerProgramWindow();
        registerFbProgramWindow();
        registerSymbolWindow();
    }
    void cleanupTestCase()
    {
        for (WND_TYPE k : {WND_PROGRAM, WND_FUNCTION_BLOCK, WND_SYMBOL})
            MiddleWin::setWndFactory(k, {});
    }
    void init() { m_road = std::make_unique<RoadShell>(); }
    void cleanup() { m_road.reset(); }

    // Monitoring from the program view: a reply that answers another request never shows
    // its values, and a controller that answers nothing but such replies ends monitoring
    // with "Incorrect data received", as a silent one ends it with its own reason.
    void repliesToAnotherRequestEndMonitoring_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("fault");
        QTest::newRow("RZ30, an ACK to each read") << "RZ30"
                                                   << "foreign:E001790::-1";
        QTest::newRow("RZ30, another request's answer to every frame") << "RZ30"
                                                                       << "foreign:::-1";
        QTest::newRow("RZ60, each read answered for another address") << "RZ60"
                                                                      << "misdirected:u::-1";
        QTest::newRow("RZ60, another request's answer to every frame") << "RZ60"
                                                                       << "foreign:::-1";
    }
    void repliesToAnotherRequestEndMonitoring()
    {
        QFETCH(QString, model);
        QFETCH(QString, fault);
        std::function<QString()> shown;
        monitorD100(model, shown);
        if (QTest::currentTestFailed())
            return;
        Controller &controller = m_road->controller();
        ActionDebug *debug = window().actionDebug();

        Fault f;
        QVERIFY(tvemu::parseFault(fault, f));
        tvtest::ScriptedInteraction ui;
        QString told;
        ui.answerDialog([&told](QDialog *d) {
            told = d->windowTitle() + QLatin1Char('\n') + labelTexts(d);
            return int(QDialog::Accepted);
        });
        QSignalSpy failed(communication::instance(), &communication::exchangeFailed);
        controller.addFault(f);
        // From here on only a taken foreign reply could change what the view shows: the
        // controller's own value changes, but none of its replies is right any more.
        controller.setDevice(QStringLiteral("D"), 100, 4321);
        QStringList seen;
        QElapsedTimer waited;
        waited.start();
        while (debug->monitoringAction->isChecked() && waited.elapsed() < tvtest::waitMs()) {
            const QString now = shown();
            if (seen.isEmpty() || seen.last() != now)
                seen << now;
            QTest::qWait(5);
        }
        controller.clearFaults();
        QVERIFY2(!debug->monitoringAction->isChecked(), "monitoring went on");
        TV_TRY_VERIFY(!communication::instance()->isRunning());
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toInt(), 4);
        QVERIFY2(told.contains(QStringLiteral("Incorrect data received.")), qPrintable(told));
        seen.removeAll(QString()); // the view empties its values as monitoring ends
        QCOMPARE(seen, QStringList{QStringLiteral("9")});
    }

    // A controller that answers the result read of a diagnosis round with another
    // request's reply goes on being monitored: the round ends there and the reads go on,
    // instead of the round being asked again and again while the view keeps old values.
    void failedDiagnosisRoundKeepsReading()
    {
        std::function<QString()> shown;
        monitorD100(QStringLiteral("RZ30"), shown);
        if (QTest::currentTestFailed())
            return;
        Controller &controller = m_road->controller();
        ActionDebug *debug = window().actionDebug();
        QSignalSpy failed(communication::instance(), &communication::exchangeFailed);
        // The round's result read: 36h bytes from 1790h, answered with an ACK.
        const QString result = QStringLiteral("E00179036");
        Fault f;
        QVERIFY(tvemu::parseFault(QStringLiteral("foreign:") + result + QStringLiteral("::-1"), f));
        controller.clearReceivedFrames();
        controller.addFault(f);
        const auto wrongResults = [&controller, &result] {
            return controller.receivedFrames().filter(result).size();
        };
        TV_TRY_VERIFY(wrongResults() >= 1);
        controller.setDevice(QStringLiteral("D"), 100, 4321);
        TV_TRY_COMPARE(shown(), QStringLiteral("4321"));
        // A later round fails as well, and the reads still follow the controller.
        const int before = wrongResults();
        TV_TRY_VERIFY(wrongResults() > before);
        controller.setDevice(QStringLiteral("D"), 100, 77);
        TV_TRY_COMPARE(shown(), QStringLiteral("77"));
        QVERIFY(debug->monitoringAction->isChecked());
        QCOMPARE(failed.size(), 0);
        controller.clearFaults();
    }

    // A PLC Write the controller refuses part-way says so, and its dialog closes with the
    // progress window instead of staying open over the main window.
    // A frame is taken only by the reply that acknowledges it: a valid data frame (a late
    // reply to another request) in answer to a write is no acceptance.
    void failedWriteClosesItsDialog_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("reason");
        QTest::addColumn<int>("completes"); // write-complete frames carried out before the end
        QTest::newRow("program refused") << "RZ30"
                                         << "nak:E11::-1" << 4 << 0;
        QTest::newRow("no answer to the program") << "RZ30"
                                                  << "silence:E11::-1" << 3 << 0;
        QTest::newRow("link dropped at the program") << "RZ30"
                                                     << "drop:E11::-1" << 3 << 0;
        QTest::newRow("RZ30, a data frame answering each program frame")
            << "RZ30"
            << "foreign:E11::-1" << 4 << 0;
        QTest::newRow("RZ30, a data frame answering the write-complete frame")
            << "RZ30"
            << "foreign:B::-1" << 4 << 0;
        QTest::newRow("RZ30, a data frame answering the stop force")
            << "RZ30"
            << "foreign:{force}::-1" << 4 << 0;
        QTest::newRow("RZ60, a data frame answering each write") << "RZ60"
                                                                 << "foreign:{write}::-1" << 4 << 0;
        QTest::newRow("RZ60, each write carried out at another address")
            << "RZ60"
            << "misdirected:d::-1" << 4 << 1;
        QTest::newRow("RZ50, a data frame answering each write") << "RZ50"
                                                                 << "foreign:{write}::-1" << 4 << 0;
        QTest::newRow("RZ52, a short reply to each write") << "RZ52"
                                                           << "short:{write}::-1" << 4 << 0;
    }
    void failedWriteClosesItsDialog()
    {
        QFETCH(QString, model);
        QFETCH(QString, fault);
        QFETCH(int, reason);
        QFETCH(int, completes);
        startController(model);
        Controller &controller = m_road->controller();
        controller.setRunning(false);
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Refused"), model));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        Fault f;
        QVERIFY(tvemu::parseFault(fault, f));
        controller.addFault(f);
        QSignalSpy failed(communication::instance(), &communication::exchangeFailed);
        QStringList shown;
        MenuPLCWriteDialog *dialog = nullptr;
        const int result = transferThroughMenu<MenuPLCWriteDialog>(
            w.actionPlc()->writeAction, [&dialog](MenuPLCWriteDialog *d) { dialog = d; }, &shown);
        controller.clearFaults();
        QVERIFY(dialog);
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toInt(), reason);
        QVERIFY2(shown.contains(QStringLiteral("Connection Fail")), qPrintable(shown.join('\n')));
        QVERIFY(!w.outputDock()->messages().contains(QStringLiteral("Download succeed .")));
        QCOMPARE(controller.writeCompleteCount(), completes);
        TV_TRY_VERIFY(!communication::instance()->isRunning());
        // The link is usable again: the same write now goes through.
        QVERIFY(roadtest::writeThroughMenu(w));
    }

    // PLC Write saves the project afterwards as File > Save does: a project file another
    // program wrote since this window opened or saved it is not replaced, and not without
    // a word. Unanswered, the question keeps their file.
    void writeAsksBeforeReplacingAChangedFile()
    {
        startController(QStringLiteral("RZ30"));
        m_road->controller().setRunning(false);
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Shared"), QStringLiteral("RZ30")));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        const QString path = project::instance()->path();
        {
            tvtest::ScriptedInteraction ui;
            TV_TRIGGER(w.actionFile()->saveAction());
            QCOMPARE(ui.messageTexts(), QStringList());
        }
        QVERIFY(QFileInfo::exists(path));
        // Another program saves over it: a new file renamed into its place.
        const QByteArray theirs("another program's project");
        QFile other(path + QStringLiteral(".other"));
        QVERIFY(other.open(QIODevice::WriteOnly) && other.write(theirs) == theirs.size());
        other.close();
        QVERIFY(QFile::remove(path) && QFile::rename(other.fileName(), path));
        w.setProjectModified();
        QStringList shown;
        transferThroughMenu<MenuPLCWriteDialog>(w.actionPlc()->writeAction, {}, &shown);
        QVERIFY2(w.outputDock()->messages().contains(QStringLiteral("Download succeed .")),
                 qPrintable(shown.join('\n')));
        QVERIFY2(shown.join('\n').contains(QStringLiteral("The project file ") + path +
                                           QStringLiteral(" was changed on disk since this "
                                                          "project was opened")),
                 qPrintable(shown.join('\n')));
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), theirs);
        QVERIFY(w.actionFile()->saveAction()->isEnabled()); // still unsaved
    }

    // A PLC Read or Verify that fails part-way closes its dialog with the progress window,
    // as a failed PLC Write does, says why, and leaves the link usable for the next try.
    void failedReadOrVerifyClosesItsDialog_data()
    {
        QTest::addColumn<bool>("verify");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("reason");
        for (const bool verify : {false, true}) {
            const char *t = verify ? "Verify" : "Read";
            QTest::addRow("%s, program read refused", t) << verify << "nak:E01805C::-1" << 4;
            QTest::addRow("%s, no answer to the program read", t)
                << verify << "silence:E01805C::-1" << 3;
            QTest::addRow("%s, link dropped at the program read", t)
                << verify << "drop:E01805C::-1" << 3;
        }
    }
    void failedReadOrVerifyClosesItsDialog()
    {
        QFETCH(bool, verify);
        QFETCH(QString, fault);
        QFETCH(int, reason);
        startController(QStringLiteral("RZ30"));
        Controller &controller = m_road->controller();
        MainWindow &w = window();
        QVERIFY(m_road->newProject(QStringLiteral("Unread"), QStringLiteral("RZ30")));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        QVERIFY(roadtest::writeThroughMenu(w));
        w.outputDock()->clearMessages();

        Fault f;
        QVERIFY(tvemu::parseFault(fault, f));
        controller.addFault(f);
        QSignalSpy failed(communication::instance(), &communication::exchangeFailed);
        QStringList shown;
        // The menu deletes its dialog, and the progress window with it, once it closes.
        bool seen = false;
        QPointer<QDialog> progress;
        int result = 0;
        if (verify) {
            result = transferThroughMenu<verifyProjectDlg>(
                w.actionPlc()->verifyAction,
                [&](verifyProjectDlg *d) {
                    seen = true;
                    progress = d->progressWindow();
                },
                &shown);
        } else {
            result = transferThroughMenu<readProjectDlg>(
                w.actionPlc()->readAction,
                [&](readProjectDlg *d) {
                    seen = true;
                    progress = d->progressWindow();
                },
                &shown);
        }
        controller.clearFaults();
        QVERIFY(seen);
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(!progress || !progress->isVisible());
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toInt(), reason);
        QVERIFY2(shown.contains(QStringLiteral("Connection Fail")), qPrintable(shown.join('\n')));
        const QStringList messages = w.outputDock()->messages();
        QVERIFY2(!messages.contains(QStringLiteral("Upload succeed .")),
                 qPrintable(messages.join('\n')));
        QVERIFY(!shown.contains(QStringLiteral("Tip: Upload complete .")));
        TV_TRY_VERIFY(!communication::instance()->isRunning());
        // The project keeps what it had, and the same read now goes through.
        QCOMPARE(programList(w), (QStringList{"LD X0", "OUT Y0"}));
        QVERIFY(roadtest::readThroughMenu(w));
        QCOMPARE(programList(w), (QStringList{"LD X0", "OUT Y0"}));
    }

    // A program read from the controller with an interrupt program into the open project:
    // the window and the tree name it INT_5(I005), and File > Save, Save As and Close with
    // Yes keep it.
    void readInterruptProgramThenSave()
    {
        startController(QStringLiteral("RZ30"));
        MainWindow &w = window();
        const QString folder = m_road->shell().home().path("projects");
        const QString source = folder + QStringLiteral("/Source.tvp");
        QVERIFY(shelltest::makeProject(source, QString(), QStringLiteral("0"),
                                       {QStringLiteral("MAIN"), QStringLiteral("INT_5")}));
        QVERIFY(m_road->shell().openThroughFileMenu(source));
        communication::instance()->setLinkType(4);
        QVERIFY(treeItems(w).contains(QStringLiteral("INT_5(I005)")));
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        QVERIFY(roadtest::writeThroughMenu(w));

        // Into another open project, one without the interrupt program.
        {
            tvtest::ScriptedInteraction ui;
            ui.answerButton(QMessageBox::No);
            QVERIFY(m_road->newProject(QStringLiteral("Target"), QStringLiteral("RZ30")));
        }
        QVERIFY(!w.middleWin()->findWnd(WND_PROGRAM, QStringLiteral("INT_5(I005)")));
        QVERIFY2(roadtest::readThroughMenu(w), qPrintable(w.outputDock()->messages().join('\n')));
        QVERIFY(w.middleWin()->findWnd(WND_PROGRAM, QStringLiteral("INT_5(I005)")));
        QVERIFY(!w.middleWin()->findWnd(WND_PROGRAM, QStringLiteral("INT_5")));
        QVERIFY(treeItems(w).contains(QStringLiteral("INT_5(I005)")));

        {
            tvtest::ScriptedInteraction ui;
            TV_TRIGGER(w.actionFile()->saveAction());
            QVERIFY2(ui.messageTexts().isEmpty(), qPrintable(ui.messageTexts().join('\n')));
        }
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        const QString target = folder + QStringLiteral("/Target.tvp");
        const QString copy = folder + QStringLiteral("/Copy.tvp");
        {
            tvtest::ScriptedInteraction ui;
            ui.answerText(copy);
            TV_TRIGGER(w.actionFile()->saveAsAction());
            QVERIFY2(ui.messageTexts().isEmpty(), qPrintable(ui.messageTexts().join('\n')));
        }
        QVERIFY(QFileInfo(copy).size() > 0);
        // An edit in MAIN, opened from the tree, then Close and Yes to saving it.
        QVERIFY(clickTreeItem(w, QStringLiteral("MAIN")));
        QVERIFY(m_road->typeProgram({"LD X3", "OUT Y3"}));
        const QStringList edited = programList(w);
        QVERIFY2(edited != (QStringList{"LD X0", "OUT Y0"}), qPrintable(edited.join(',')));
        QVERIFY(w.actionFile()->saveAction()->isEnabled());
        {
            tvtest::ScriptedInteraction ui;
            ui.answerButton(QMessageBox::Yes);
            TV_TRIGGER(w.actionFile()->closeAction());
            QCOMPARE(ui.pendingAnswers(), 0);
            QCOMPARE(ui.messageTexts().size(), 1); // the question only
        }
        QVERIFY(!project::instance());

        // Both files reopen with the interrupt program as it was read: the one saved
        // before Save As, and the copy, closed with its edit saved.
        const QList<QPair<QString, QStringList>> files{{target, {"LD X0", "OUT Y0"}},
                                                       {copy, edited}};
        for (const auto &file : files) {
            QVERIFY(m_road->shell().openThroughFileMenu(file.first));
            QVERIFY2(w.middleWin()->findWnd(WND_PROGRAM, QStringLiteral("INT_5(I005)")),
                     qPrintable(file.first));
            QCOMPARE(programList(w), file.second);
            tvtest::ScriptedInteraction ui;
            ui.answerButton(QMessageBox::No);
            TV_TRIGGER(w.actionFile()->closeAction());
            QVERIFY(!project::instance());
        }
    }
};

TV_TEST_CLASS(TestTransferFaults)
#include "tst_transferfaults.moc"
