// The main window joined to the controller link: the facade's life, the connection
// failure help, the RUN/STOP label, the Ethernet target and the EtherCAT project name.
#include "linktest.h"
#include "shellfixture.h"

#include "mainwindow.h"

#include "basedlg.h"
#include "commonfunctions.h"
#include "communication.h"
#include "connectfaildlg.h"
#include "ecathelpers.h"
#include "lastsessionsettings.h"
#include "linksettings.h"
#include "plc.h"
#include "project.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "theapp.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <thread>

namespace {

// The tables expect this heading for every code but 5, which puts a text of its own in its place.
const QString kHeading =
    QStringLiteral("Unable to communicate with PLC, which may be caused by the following reasons:");
// Shared by codes 3 and 4, where it is the second reason. The comparison is exact, so the spelling
// and the two leading spaces have to match what the dialog shows.
const QString kTimeout = QStringLiteral(
    "  2.Commnucation timeout(cable bolt,the specified speed does not be supported).");

// What a connection failure box shows: the heading, then the reason lines.
QStringList dialogLines(const QDialog *dialog)
{
    QStringList lines;
    // The labels are found by object name, which keeps the icon's QLabel out of the list. If the
    // heading were missing, the first reason would move to index 0, and the tests that read
    // value(1) as the first reason would see the wrong line.
    if (const auto *heading = dialog->findChild<QLabel *>(QStringLiteral("headingLabel")))
        lines << heading->text();
    for (const QLabel *line : dialog->findChildren<QLabel *>(QStringLiteral("reasonLabel")))
        lines << line->text();
    return lines;
}

// Answers the next modal dialog by reading its lines and closing it with OK.
void readNextDialog(tvtest::ScriptedInteraction &ui, QStringList &lines)
{
    // The text is read inside the callback because that is where the dialog is at hand. The list
    // is captured by reference, so the caller's variable has to live until the box has been
    // answered.
    ui.answerDialog([&lines](QDialog *d) {
        lines = dialogLines(d);
        return int(QDialog::Accepted);
    });
}

QString linkLabel(const MainWindow &w)
{
    // Index 6 is the link field of the status texts; the RUN/STOP field read further down is index
    // 1.
    return w.statusTexts().at(6);
}

} // namespace

// Checks the failure box by itself: its lines for each code, then its frame, colours and button.
// Each test, and each data row, gets a new shell, so a link type set by one row does not reach the
// next.
class TestConnectFailDlg : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_shell = std::make_unique<shelltest::Shell>(); }
    void cleanup() { m_shell.reset(); }

    void reasonLines_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("linkType");
        QTest::addColumn<QStringList>("lines");
        // Code 0 is the one code listed under both link types, because its reasons depend on the
        // link: 4 expects the IP and port lines, 1 the serial port lines.
        QTest::newRow("0 ethernet") << 0 << 4
                                    << QStringList{kHeading, "  1.The specified IP error.",
                                                   "  2.The specified Port error."};
        QTest::newRow("0 serial") << 0 << 1
                                  << QStringList{
                                         kHeading, "  1.The specified serial port does not exist.",
                                         "  2.The specified serial port has been occupied."};
        QTest::newRow("1")
            << 1 << 4
            << QStringList{kHeading,
                           "  1.The model of PLC is different between the project and connection."};
        QTest::newRow("2") << 2 << 1 << QStringList{kHeading, "  1.Data sending failed."};
        QTest::newRow("3") << 3 << 1
                           << QStringList{kHeading,
                                          "  1.No data received, or the data length is not enough.",
                                          kTimeout};
        QTest::newRow("4") << 4 << 4
                           << QStringList{kHeading, "  1.Incorrect data received.", kTimeout};
        // The one code that drops kHeading. Its closing sentence is also read as a reason line,
        // though it carries no number.
        QTest::newRow("5 replaces the heading")
            << 5 << 1
            << QStringList{
                   "There are encrypted registers, Read and write operations are prohibited. "
                   "The encryption software components are as follows:",
                   "  1. SD8013 ~ SD8019", "  2. R30000 ~ R32767",
                   "To read and write, clear the password first."};
        // 6 and -1 lie just outside the codes 0 to 5 that have lines, one on each side. Both must
        // still give a box with the heading and no reasons.
        QTest::newRow("6 heading alone") << 6 << 4 << QStringList{kHeading};
        QTest::newRow("-1 heading alone") << -1 << 1 << QStringList{kHeading};
    }
    // Shown through the main window and the interaction seam, read off the labels.
    void reasonLines()
    {
        QFETCH(int, code);
        QFETCH(int, linkType);
        QFETCH(QStringList, lines);
        // Set before the box is built, since code 0 chooses its lines by the link type.
        communication::instance()->setLinkType(linkType);
        tvtest::ScriptedInteraction ui;
        QStringList shown;
        // The answer is queued first: the next call runs the modal dialog and comes back only
        // after it is closed.
        readNextDialog(ui, shown);
        m_shell->window().showConnectFailDialog(code);
        QCOMPARE(ui.shown().size(), 1);
        QCOMPARE(ui.shown().first().call, QString("dialog"));
        QCOMPARE(ui.shown().first().title, QString("Connection Fail"));
        QCOMPARE(shown, lines);
    }

    // Without a facade (a dialog built outside the program) code 0 names the serial port.
    void serialLinesWithoutFacade()
    {
        // Destroying the window also ends the facade, which the next line confirms before the
        // dialog is built without a parent.
        m_shell->destroyWindow();
        QVERIFY(!communication::instance());
        connectFailDlg dialog(0, nullptr);
        QCOMPARE(dialogLines(&dialog).value(1),
                 QString("  1.The specified serial port does not exist."));
    }

    // The frame of every dialog, and the box's warning icon and single OK button.
    void frameAndButton()
    {
        connectFailDlg dialog(2, &m_shell->window());
        const Qt::WindowFlags flags = dialog.windowFlags();
        // The window type bits are masked out and checked separately below, so this compares the
        // full set of hints: one added or lost hint fails the test.
        QCOMPARE(int(flags & ~Qt::WindowType_Mask), 0x08003100);
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
        QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));
        QVERIFY(dialog.autoFillBackground());
        // Another colour group, Disabled, is checked in baseDialogTitle, so a grey set for the
        // active state alone would not be enough.
        QCOMPARE(dialog.palette().color(QPalette::Inactive, QPalette::Window),
                 QColor(240, 240, 240));
        QCOMPARE(dialog.parentWidget(), &m_shell->window());

        const auto *icon = dialog.findChild<QLabel *>(QStringLiteral("iconLabel"));
        QVERIFY(icon && !icon->pixmap(Qt::ReturnByValue).isNull());
        // The white belongs to the widget that holds the icon, not to the dialog, whose own window
        // colour is the grey checked above.
        QCOMPARE(icon->parentWidget()->palette().color(QPalette::Window), QColor(Qt::white));

        const auto *box = dialog.findChild<QDialogButtonBox *>();
        QVERIFY(box);
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->standardButtons(), QDialogButtonBox::Ok);
        // The dialog is never run here. Its result starts as Rejected, so Accepted afterwards
        // proves that the OK button is wired to accept the dialog.
        box->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void baseDialogTitle()
    {
        baseDlg dialog(QStringLiteral("Some Title"), nullptr);
        QCOMPARE(dialog.windowTitle(), QString("Some Title"));
        QCOMPARE(dialog.palette().color(QPalette::Disabled, QPalette::Window),
                 QColor(240, 240, 240));
    }

private:
    std::unique_ptr<shelltest::Shell> m_shell;
};

class TestLinkWiring : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The controller model object of the window binds the stand-in protocol library.
        PLC::setLibraryFolder(linktest::fakeLibraryFolder());
        // Built after the folder is set, because the window's model object binds its library from
        // there.
        m_shell = std::make_unique<shelltest::Shell>();
    }
    void cleanup()
    {
        // The shell goes first, while the folder its model object was bound from is still set;
        // then the setting is cleared so that it does not outlast the test.
        m_shell.reset();
        PLC::setLibraryFolder(QString());
    }

    // The facade lives inside the controller model object's life and takes its
    // handlers with it.
    void facadeLifecycle()
    {
        QVERIFY(specificPLC::instance());
        QVERIFY(specificPLC::instance()->isLibraryLoaded());
        communication *link = communication::instance();
        QVERIFY(link);
        // Starts false, so the check below fails both when the model object is already gone at the
        // facade's end and when the facade is never destroyed.
        bool plcAtFacadeEnd = false;
        connect(link, &QObject::destroyed,
                [&] { plcAtFacadeEnd = specificPLC::instance() != nullptr; });
        m_shell->destroyWindow();
        QVERIFY(plcAtFacadeEnd);
        QVERIFY(!communication::instance());
        QVERIFY(!specificPLC::instance());

        // Nothing of the window is called any more: no target, no failure box, no label.
        QString ip = QStringLiteral("unchanged");
        // Marker values: without a window the call must leave both arguments as they were.
        int port = -1;
        tvlink::ethernetTarget(ip, port);
        QCOMPARE(ip, QString("unchanged"));
        QCOMPARE(port, -1);
        tvtest::ScriptedInteraction ui;
        {
            // A new model object and a new facade are made with no window behind them. The error
            // and the run state change would raise a box or set a label if a handler of the old
            // window were still registered.
            linktest::PlcScope scope(linktest::fakeLibraryFolder(), QStringLiteral("RZ30"));
            communication::createInstance()->showCommError(3);
            linktest::FakeLibrary().setRunWord(1);
            scope.plc()->refreshRunState();
            QVERIFY(scope.plc()->runFlag());
        }
        // Handlers may be reached through queued calls, so the queue is emptied before the absence
        // of a box is checked.
        QCoreApplication::processEvents();
        QVERIFY(ui.shown().isEmpty());
    }

    // A failure the communication thread reports arrives queued: monitoring is left,
    // then the help for the code is shown through the seam.
    void linkErrorShowsHelp()
    {
        MainWindow &w = m_shell->window();
        QAction monitoring, write, simulation;
        for (QAction *a : {&monitoring, &write, &simulation})
            a->setCheckable(true);
        w.setOnlineActions(&monitoring, &write, &simulation);
        // Checked before the spy is created, so the spy counts only the change made by the error
        // handling.
        monitoring.setChecked(true);
        QSignalSpy toggled(&monitoring, &QAction::toggled);
        communication::instance()->setLinkType(4);

        tvtest::ScriptedInteraction ui;
        QStringList shown;
        // Starts true, so the later check also fails if the dialog callback never ran.
        bool monitoringWhenShown = true;
        ui.answerDialog([&](QDialog *d) {
            shown = dialogLines(d);
            monitoringWhenShown = monitoring.isChecked();
            return int(QDialog::Accepted);
        });
        communicationThread *thread = communication::instance()->thread();
        // The join guarantees that the signal has been emitted. The box is still absent and
        // monitoring still on, because the GUI thread has not yet run its event loop.
        std::thread reporter([thread] { emit thread->communicationError(0); });
        reporter.join();
        QVERIFY(ui.shown().isEmpty());
        QVERIFY(monitoring.isChecked());

        QCoreApplication::processEvents();
        QCOMPARE(ui.shown().size(), 1);
        QCOMPARE(ui.shown().first().title, QString("Connection Fail"));
        QCOMPARE(shown, QStringList({kHeading, "  1.The specified IP error.",
                                     "  2.The specified Port error."}));
        QVERIFY(!monitoringWhenShown);
        QCOMPARE(toggled.size(), 1);
        QCOMPARE(toggled.first().first().toBool(), false);
        QVERIFY(!monitoring.isChecked());

        // Without monitoring nothing is toggled; the box still shows.
        readNextDialog(ui, shown);
        // Monitoring is already off from the first error, so the toggle count has to stay at 1
        // while the box count goes to 2.
        communication::instance()->showCommError(5);
        QCoreApplication::processEvents();
        QCOMPARE(ui.shown().size(), 2);
        QCOMPARE(shown.value(1), QString("  1. SD8013 ~ SD8019"));
        QCOMPARE(toggled.size(), 1);
        // The three actions are locals of this test, so the window has to let go of them before
        // they are destroyed.
        w.setOnlineActions(nullptr, nullptr, nullptr);
    }

    // The controller's run state read in another thread reaches the label on the GUI
    // thread.
    void runLabelFollowsTheController()
    {
        MainWindow &w = m_shell->window();
        w.setOnlineStatusBar(true);
        QCOMPARE(w.statusTexts().at(1), QString("STOP"));
        linktest::FakeLibrary fake;
        // Joining before returning makes the first label check meaningful: the state has been
        // read, yet the label still says STOP until processEvents delivers the change.
        auto readInThread = [] {
            std::thread t([] { specificPLC::instance()->refreshRunState(); });
            t.join();
        };
        // 0x0101 has to count as running and 2, further down, as stopped, so a non-zero word is
        // not enough for RUN.
        fake.setRunWord(0x0101);
        readInThread();
        QCOMPARE(w.statusTexts().at(1), QString("STOP"));
        QCoreApplication::processEvents();
        QCOMPARE(w.statusTexts().at(1), QString("RUN"));

        fake.setRunWord(2);
        readInThread();
        QCoreApplication::processEvents();
        QCOMPARE(w.statusTexts().at(1), QString("STOP"));
        w.setOnlineStatusBar(false);
        fake.setRunWord(0);
    }

    // A project made from a program read from the controller tells the library the
    // controller's type code, after the project is shown for its model.
    void projectFromControllerBroadcastsItsType()
    {
        MainWindow &w = m_shell->window();
        linktest::FakeLibrary fake;
        // Drops calls recorded earlier, so value(0) below is the first type call made for this
        // project. The space at the end of the expected text is part of the recorded call.
        fake.clearCalls();
        w.onReadPlcProject("RZ20", {{"origVersion", "RZ20"}});
        QVERIFY(project::instance());
        QCOMPARE(fake.calls().filter("setPLCType").value(0), QString("setPLCType RZ20 "));
    }

    void savedConnection_data()
    {
        QTest::addColumn<QString>("portText");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<int>("linkType");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("targetIp");
        // Marks a row in which the link type must stay what it was; the test then compares with
        // the value read before the call.
        const int untouched = -1;
        QTest::newRow("nothing saved") << ""
                                       << "" << untouched << "COM1"
                                       << "192.168.1.1";
        QTest::newRow("ethernet") << "Ethernet"
                                  << "10.0.0.7" << 4 << "10.0.0.7"
                                  << "10.0.0.7";
        // 300 is above the 255 an address part can hold. The label still shows the saved text, but
        // the target falls back to 192.168.1.1.
        QTest::newRow("ethernet, damaged address") << "Ethernet"
                                                   << "10.0.0.300" << 4 << "10.0.0.300"
                                                   << "192.168.1.1";
        QTest::newRow("ethernet, not an address") << "Ethernet"
                                                  << "../x" << 4 << "../x"
                                                  << "192.168.1.1";
        // The saved address becomes the Ethernet target even when the serial link is chosen. The
        // empty label means that the label is not compared in this row.
        QTest::newRow("serial") << "COM3"
                                << "172.16.0.9" << 1 << ""
                                << "172.16.0.9";
    }
    // The last session's choice becomes the link type, the link label and the address
    // the Ethernet link connects to, on the controller's port 2019.
    void savedConnection()
    {
        QFETCH(QString, portText);
        QFETCH(QString, ip);
        QFETCH(int, linkType);
        QFETCH(QString, label);
        QFETCH(QString, targetIp);
        communication *link = communication::instance();
        const int before = link->linkType();
        theApp::lastSessionSettings()->setConnection(portText, ip,
                                                     QStringLiteral("COM3_9600_7_EVEN_1"));
        m_shell->window().applySavedConnection();
        QCOMPARE(link->linkType(), linkType < 0 ? before : linkType);
        if (!label.isEmpty())
            QCOMPARE(linkLabel(m_shell->window()), label);
        // The empty address and port 0 match no expected result, so a call that filled in nothing
        // would fail.
        QString targetAddress;
        int port = 0;
        tvlink::ethernetTarget(targetAddress, port);
        QCOMPARE(targetAddress, targetIp);
        QCOMPARE(port, 2019);
    }

    // The EtherCAT files follow the open project's name.
    void etherCatProjectName()
    {
        QCOMPARE(ecatproject::name(), QString());
        const QString path = m_shell->home().path("projects/Line4.tvp");
        QVERIFY(shelltest::makeProject(path));
        QVERIFY(m_shell->openThroughFileMenu(path));
        QCOMPARE(ecatproject::name(), project::instance()->name());
        // The name is the file name without its folder and suffix: projects/Line4.tvp gives Line4.
        QCOMPARE(ecatproject::name(), QString("Line4"));
        // Its network files lie in the open project's own folder in this instance's
        // work folder.
        QCOMPARE(ecatproject::appProjectPath(), project::instance()->appProjectPath());
        QCOMPARE(projectEtherCatIniPath(), project::instance()->etherCatIniPath());
        QCOMPARE(ecatproject::appProjectPath(),
                 project::instance()->etherCatFolder() + "/project/Line4");
        QVERIFY(ecatproject::appProjectPath().startsWith(workFolder()));
        // No dialog answer is scripted here: the project has not been changed since it was opened,
        // so closing has to succeed without a save question.
        QVERIFY(m_shell->window().actionFile()->closeProjectQuery());
        QCOMPARE(ecatproject::name(), QString());
    }

private:
    std::unique_ptr<shelltest::Shell> m_shell;
};

// Both classes carry Q_OBJECT inside a .cpp file, so the moc output has to be included after their
// definitions.
TV_TEST_CLASS(TestConnectFailDlg)
TV_TEST_CLASS(TestLinkWiring)
#include "tst_linkwiring.moc"
