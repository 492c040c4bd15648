// Communication Config and the Ethernet port settings against a controller emulator on
// 127.0.0.2 (a free port, the program's 2019 moved there for the test).
#include "commconfigdlg.h"
#include "communication.h"
#include "controller.h"
#include "ethernetconfigdlg.h"
#include "ipv4.h"
#include "linksettings.h"
#include "linktest.h"
#include "plc.h"
#include "project.h"
#include "qiplineedit.h"
#include "scriptedinteraction.h"
#include "searchdevicedlg.h"
#include "tcpemulator.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

// Matches the visible text exactly, so a caller must spell a label as the dialog does, "Serach"
// included. The search covers nested children too, the first match wins, and null comes back when
// there is none.
QPushButton *button(QWidget *parent, const QString &text)
{
    for (QPushButton *b : parent->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// The start and end editors of the dialog, in the order they were made.
QIPLineEdit *startEdit(commConfigDlg &d)
{
    // value(0) gives null instead of asserting on an empty list. The index relies on the order of
    // the dialog's children: another address editor placed before these two would shift both
    // helpers.
    return d.findChildren<QIPLineEdit *>().value(0);
}
QIPLineEdit *endEdit(commConfigDlg &d)
{
    return d.findChildren<QIPLineEdit *>().value(1);
}

} // namespace

// One emulated controller serves the whole class. Qt Test runs initTestCase once, then init and
// cleanup around each data row, so whatever a test changes in the controller or the project is
// undone before the next one. A slot ending in _data fills the table for the slot of the same
// name.
class TestCommDialogs : public QObject
{
    Q_OBJECT

    tvemu::Controller m_controller;
    // Declared after the controller whose address it takes: members are destroyed in reverse
    // order, so the server goes first and never outlives what it points to.
    tvemu::TcpEmulator m_server{&m_controller};
    // Codes collected by the handler that testOutcomes installs; init empties the list so that
    // each row sees its own failures only.
    QList<int> m_failures;

    // The controller model object (model as given) and the link, the Ethernet link
    // aimed at the dialog's target.
    struct Link
    {
        // Declared before the dialog in the tests that use it, so the model and the communication
        // instance are there when the dialog is built and still there when it is destroyed.
        explicit Link(const QString &model)
            : scope(linktest::realLibraryFolder(), model)
        {
            // "NONE" stands for no chosen model and leaves the scope as constructed. Any other
            // name is set along with its series path, so "RZ30" goes in with "RZ series/RZ30".
            if (model != QLatin1String("NONE"))
                scope.plc()->setModel(model, QStringLiteral("RZ series/") + model);
            communication::createInstance();
        }
        // Both members are built before the constructor's body runs, so the library folder, the
        // model scope and the timings are in place by the time the communication instance is
        // created.
        linktest::PlcScope scope;
        linktest::FastTimings fast;
    };

    // Fills the editor only; the dialog's own starting address changes later, at Confirm or Test.
    // A failed check in here returns from this helper and not from the test that called it.
    void selectEthernet(commConfigDlg &dlg, const QString &address)
    {
        // findChild gives the first combo box found, which has to be the port choice; the dialog
        // has others, such as the one for the baud rate.
        auto *ports = dlg.findChild<QComboBox *>();
        ports->setCurrentIndex(ports->findText(QStringLiteral("Ethernet")));
        QVERIFY(startEdit(dlg)->setText(address));
    }

private slots:
    void initTestCase()
    {
        // QSignalSpy can record an argument only if its type is known to the meta-type system.
        // testWithoutProject reads this map back from the readPlcProject signal.
        qRegisterMetaType<QMap<QString, QString>>("QMap<QString,QString>");
        QVERIFY(m_server.start(0, QHostAddress(QStringLiteral("127.0.0.2"))));
        // Has to follow start(), since the port picked by the system is known only once the server
        // listens.
        tvcomm::setControllerTcpPort(m_server.port());
    }
    void cleanupTestCase()
    {
        // The port and the target provider are global to the program and would outlast this class,
        // so both are put back here.
        tvcomm::setControllerTcpPort(2019);
        tvlink::setEthernetTargetProvider({});
    }
    void init()
    {
        // Back to the default configuration, because testOutcomes and readingFillsTheEditors give
        // the controller another model or identity.
        m_controller.reset({});
        m_failures.clear();
    }
    // Qt Test calls this after a failed test as well, so the project made by a testOutcomes row
    // cannot turn up in a later test that expects none.
    void cleanup() { project::destroyInstance(); }

    // The choices come from the model's link kinds: serial ports, then Ethernet (no USB
    // for kinds 5); Ethernet shows the address rows, a serial port the serial rows.
    void choicesAndRows()
    {
        Link link(QStringLiteral("RZ30"));
        commConfigDlg dlg(nullptr);
        dlg.initPortSettings();
        auto *ports = dlg.findChild<QComboBox *>();
        QVERIFY(ports->count() >= 1);
        // Ethernet is looked for at the end because the number of serial ports before it depends
        // on the machine running the test.
        QCOMPARE(ports->itemText(ports->count() - 1), QStringLiteral("Ethernet"));
        QCOMPARE(ports->findText(QStringLiteral("USB")), -1);
        ports->setCurrentIndex(ports->count() - 1);
        // The dialog is never shown in this test, so isVisible() would be false for every row.
        // isVisibleTo() tells whether the widget would appear once the dialog does.
        QVERIFY(startEdit(dlg)->isVisibleTo(&dlg));
        QVERIFY(!dlg.findChild<QComboBox *>()->isHidden());
        QVERIFY(button(&dlg, QStringLiteral("Serach"))->isVisibleTo(&dlg));
        // A machine without serial ports offers Ethernet alone, and then there is no serial choice
        // to switch to.
        if (ports->count() > 1) {
            ports->setCurrentIndex(0);
            QVERIFY(!startEdit(dlg)->isVisibleTo(&dlg));
            QVERIFY(!button(&dlg, QStringLiteral("Serach"))->isVisibleTo(&dlg));
        }
        // The dialog reports the port set in initTestCase, not a fixed 2019.
        QCOMPARE(dlg.port(), int(m_server.port()));
    }

    // The search range follows an address typed into one of its ends once the edit is
    // finished (here by a click on Confirm), never on the digits typed on the way; the
    // starting address is the controller's, and the range's end moves it only when the
    // user says so (else the end goes back to one covering it).
    void rangeCoupling_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("startTyped"); // else the end is typed
        QTest::addColumn<int>("field");       // where the typing begins, its text selected
        QTest::addColumn<QString>("keys");
        // 0 can mark "no question" because the values of Yes and No are both nonzero.
        QTest::addColumn<int>("answer"); // to the question; 0: none is asked
        QTest::addColumn<QString>("startAfter");
        QTest::addColumn<QString>("endAfter");
        const int yes = QMessageBox::Yes, no = QMessageBox::No;
        QTest::newRow("end's last octet typed: the start stays")
            << "192.168.1.100"
            << "192.168.1.255" << false << 3 << "200" << 0 << "192.168.1.100"
            << "192.168.1.200";
        QTest::newRow("end typed in another segment, start kept")
            << "192.168.1.7"
            << "192.168.1.255" << false << 0 << "10" << no << "192.168.1.7"
            << "192.168.1.255";
        // After Yes the start takes the new prefix 10.168.1 and keeps its own last octet, 7.
        QTest::newRow("end typed in another segment, start moved as asked")
            << "192.168.1.7"
            << "192.168.1.255" << false << 0 << "10" << yes << "10.168.1.7"
            << "10.168.1.255";
        QTest::newRow("end below start, start kept")
            << "192.168.1.100"
            << "192.168.1.255" << false << 3 << "50" << no << "192.168.1.100"
            << "192.168.1.255";
        // 50 lies below the start's 100. Yes keeps the typed end and drops the start to .0, so the
        // range becomes .0 to .50.
        QTest::newRow("end below start, start moved as asked")
            << "192.168.1.100"
            << "192.168.1.255" << false << 3 << "50" << yes << "192.168.1.0"
            << "192.168.1.50";
        // The typed start always stands without a question. 200 is above the old end of 100, so
        // the end opens up to .255.
        QTest::newRow("start above end: end to .255")
            << "192.168.1.1"
            << "192.168.1.100" << true << 3 << "200" << 0 << "192.168.1.200"
            << "192.168.1.255";
        QTest::newRow("start in another segment: end follows the prefix")
            << "192.168.1.1"
            << "192.168.1.255" << true << 0 << "10" << 0 << "10.168.1.1"
            << "10.168.1.255";
        // The boundary case: an end equal to the start is a range of one address, not an end below
        // the start, and raises no question.
        QTest::newRow("equal last octets stay")
            << "192.168.1.1"
            << "192.168.1.100" << false << 3 << "1" << 0 << "192.168.1.1"
            << "192.168.1.1";
    }
    void rangeCoupling()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, startTyped);
        QFETCH(int, field);
        QFETCH(QString, keys);
        QFETCH(int, answer);
        Link link(QStringLiteral("RZ30"));
        tvtest::ScriptedInteraction ui;
        commConfigDlg dlg(nullptr);
        dlg.initPortSettings();
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        // The edit counts as finished when the field loses the keyboard focus, and focus exists
        // only in an active window, so the test waits for that first.
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        selectEthernet(dlg, start);
        // Setting the ends from code must not raise the question: the message count checked below
        // would include it.
        QVERIFY(endEdit(dlg)->setText(end));
        QLineEdit *typedInto = (startTyped ? startEdit(dlg) : endEdit(dlg))->field(field);
        typedInto->setFocus();
        TV_TRY_VERIFY(typedInto->hasFocus());
        // With the old text selected the typed keys replace it; otherwise they would be added to
        // the digits already there.
        typedInto->selectAll();
        QTest::keyClicks(typedInto, keys);
        // Nothing follows the digits typed so far.
        QCOMPARE((startTyped ? endEdit(dlg) : startEdit(dlg))->text(), startTyped ? end : start);
        if (answer)
            ui.answerButton(QMessageBox::StandardButton(answer));
        QPushButton *confirm = button(&dlg, QStringLiteral("Confirm"));
        // A simulated mouse press moves the focus to the button as a user's click does, which
        // finishes the edit. The click() used in other tests leaves the focus where it is.
        QTest::mouseClick(confirm, Qt::LeftButton);
        // The queued answer must have been used up, and the count on the next line allows one
        // question at most: an end corrected by the dialog must not ask again.
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(ui.messageTexts().size(), answer ? 1 : 0);
        // QTEST compares with the named column of the current row, which is why the "After"
        // columns are never fetched.
        QTEST(startEdit(dlg)->text(), "startAfter");
        QTEST(endEdit(dlg)->text(), "endAfter");
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // Confirm connects to the starting address as it stands.
        QTEST(dlg.startingIp(), "startAfter");
    }

    // setIpRange takes a whole address only: a damaged one is refused before it becomes
    // the link's target.
    void setIpRange_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("startingIp");
        QTest::addColumn<QString>("endingIp");
        QTest::addColumn<bool>("warned");
        QTest::newRow("address") << "10.0.0.7"
                                 << "10.0.0.7"
                                 << "10.0.0.255" << false;
        QTest::newRow("leading zeros") << "010.0.0.7"
                                       << "010.0.0.7"
                                       << "010.0.0.255" << false;
        QTest::newRow("three parts") << "10.0.0"
                                     << "192.168.1.1"
                                     << "192.168.1.255" << true;
        QTest::newRow("octet 300") << "300.1.1.1"
                                   << "192.168.1.1"
                                   << "192.168.1.255" << true;
        QTest::newRow("empty") << ""
                               << "192.168.1.1"
                               << "192.168.1.255" << true;
    }
    void setIpRange()
    {
        QFETCH(QString, ip);
        QFETCH(bool, warned);
        tvtest::ScriptedInteraction ui;
        commConfigDlg dlg(nullptr);
        dlg.setIpRange(ip);
        QTEST(dlg.startingIp(), "startingIp");
        QTEST(dlg.endingIp(), "endingIp");
        QTEST(startEdit(dlg)->text(), "startingIp");
        QTEST(endEdit(dlg)->text(), "endingIp");
        QString target;
        int port = 0;
        // This is the call the target providers below forward to the link, so a refused address
        // must not show up here either.
        dlg.ethernetTarget(target, port);
        QTEST(target, "startingIp");
        QCOMPARE(ui.messageTexts().size(), warned ? 1 : 0);
    }

    // The saved choice of the last session, stored in either language; the saved baud
    // rate comes back into the baud box, unless the saved text is not five parts.
    void savedSettings_data()
    {
        QTest::addColumn<QString>("portText");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<int>("parts");
        // In these rows 4 is the Ethernet link and 1 a serial port.
        QTest::addColumn<int>("linkType");
        QTest::addColumn<QString>("target");
        QTest::newRow("Ethernet") << "Ethernet"
                                  << "10.1.2.3" << 5 << 4 << "10.1.2.3";
        QTest::newRow("Ethernet, Chinese")
            << QStringLiteral("以太网") << "10.1.2.3" << 5 << 4 << "10.1.2.3";
        // Unlike setIpRange, restoring a damaged address gives no warning: the default simply
        // stays.
        QTest::newRow("damaged address ignored") << "Ethernet"
                                                 << "10.1.2" << 5 << 4 << "192.168.1.1";
        // A port name this machine does not have still selects the serial link, and the saved
        // address is taken over all the same.
        QTest::newRow("unknown serial port") << "/dev/ttyNOPE9"
                                             << "10.1.2.3" << 5 << 1 << "10.1.2.3";
        QTest::newRow("four parts keep the baud") << "Ethernet"
                                                  << "10.1.2.3" << 4 << 4 << "10.1.2.3";
    }
    void savedSettings()
    {
        QFETCH(QString, portText);
        QFETCH(QString, ip);
        QFETCH(int, parts);
        tvtest::ScriptedInteraction ui;
        Link link(QStringLiteral("RZ30"));
        commConfigDlg dlg(nullptr);
        QComboBox *baudBox = nullptr;
        // The baud box is recognised by its contents, as the dialog holds several combo boxes and
        // only the port choice is found by position.
        for (QComboBox *box : dlg.findChildren<QComboBox *>())
            if (box->findText(QStringLiteral("9600")) >= 0 &&
                box->findText(QStringLiteral("19200")) >= 0)
                baudBox = box;
        QVERIFY(baudBox);
        // A saved rate other than the one shown.
        const QString before = baudBox->currentText();
        // Takes the last rate in the box, or the first if the last is already showing. With the
        // shown rate as the saved one, the test would pass even if nothing were restored.
        const QString saved = baudBox->itemText(baudBox->count() - 1) == before
                                  ? baudBox->itemText(0)
                                  : baudBox->itemText(baudBox->count() - 1);
        QVERIFY(saved != before);
        // The baud rate is the second of five parts joined by underscores, as in
        // "x_9600_7_EVEN_1". With parts at 4 the closing "1" is cut off and the box must keep its
        // rate.
        const QStringList serial = QStringList{"x", saved, "7", "EVEN", "1"}.mid(0, parts);
        dlg.applySavedSettings(portText, ip, serial.join(QLatin1Char('_')));
        QTEST(communication::instance()->linkType(), "linkType");
        QString target;
        int port = 0;
        dlg.ethernetTarget(target, port);
        QTEST(target, "target");
        QCOMPARE(baudBox->currentText(), parts == 5 ? saved : before);
        QVERIFY(ui.messageTexts().isEmpty());
    }

    // Without a project the test offers a project for the controller found; Yes accepts
    // the dialog and then asks for it, No leaves the dialog open.
    void testWithoutProject_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }
    void testWithoutProject()
    {
        QFETCH(bool, yes);
        Link link(QStringLiteral("NONE"));
        commConfigDlg dlg(nullptr);
        // The provider asks the dialog at the moment the link needs a target, so it sees the
        // address that Test has just taken over from the editor.
        tvlink::setEthernetTargetProvider(
            [&dlg](QString &ip, int &p) { dlg.ethernetTarget(ip, p); });
        tvtest::ScriptedInteraction ui;
        dlg.initPortSettings();
        dlg.show();
        selectEthernet(dlg, QStringLiteral("127.0.0.2"));
        QSignalSpy asked(&dlg, &commConfigDlg::readPlcProject);
        // Queued before the click because the question comes up while click() is still running.
        ui.answerButton(yes ? QMessageBox::Yes : QMessageBox::No);
        button(&dlg, QStringLiteral("Test"))->click();
        // Removed before the first check: the provider refers to the local dialog, and a failed
        // check returns at once and destroys it.
        tvlink::setEthernetTargetProvider({});
        QCOMPARE(ui.shown().size(), 1);
        QCOMPARE(ui.shown().first().title, QStringLiteral("Communication test"));
        QVERIFY(ui.shown().first().text.startsWith(QLatin1String("Successful connection to RZ30")));
        QCOMPARE(ui.shown().first().buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(communication::instance()->linkType(), 4);
        // Test, like Confirm, makes the editor's address the dialog's starting address.
        QCOMPARE(dlg.startingIp(), QStringLiteral("127.0.0.2"));
        if (!yes) {
            QCOMPARE(asked.count(), 0);
            QVERIFY(dlg.isVisible());
            return;
        }
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.first().at(0).toString(), QStringLiteral("RZ30"));
        const auto info = asked.first().at(1).value<QMap<QString, QString>>();
        // QMap returns its keys sorted, so this order does not depend on how the map was filled.
        QCOMPARE(info.keys(), QStringList({"origVersion", "point"}));
        QVERIFY(info.value("origVersion").startsWith(QLatin1String("RZ30")));
        QCOMPARE(info.value("point"), QStringLiteral("32"));
    }

    // With a project open, success is only told; a model no project can be made for is
    // refused; a host that does not answer is reported by the link alone.
    void testOutcomes_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("identity"); // the controller's identity word; -1: its model's
        QTest::addColumn<bool>("withProject");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QList<int>>("failures");
        QTest::newRow("project open")
            << "RZ30" << -1 << true << "127.0.0.2" << QStringList{"Successful communication test!"}
            << QList<int>{};
        // The controller answers, but identity word 135 leads to no model a project can be made
        // for, so a plain message replaces the Yes/No offer.
        QTest::newRow("unknown controller without project")
            << "RZ30" << 135 << false << "127.0.0.2" << QStringList{"PLC model does not support"}
            << QList<int>{};
        // Nothing answers at 127.0.0.3. The dialog stays silent and the failure handler receives
        // the single code 0.
        QTest::newRow("nobody listening")
            << "RZ30" << -1 << false << "127.0.0.3" << QStringList{} << QList<int>{0};
    }
    void testOutcomes()
    {
        QFETCH(QString, model);
        QFETCH(bool, withProject);
        QFETCH(QString, address);
        QFETCH(int, identity);
        tvemu::ControllerConfig config;
        config.model = model;
        config.identityWord = identity;
        // Replaces the default configuration set by init, and must come before the connection so
        // that the controller answers with this row's identity.
        m_controller.reset(config);
        Link link(withProject ? model : QStringLiteral("NONE"));
        communication::setConnectFailHandler([this](int code) { m_failures << code; });
        if (withProject)
            project::createInstance();
        commConfigDlg dlg(nullptr);
        tvlink::setEthernetTargetProvider(
            [&dlg](QString &ip, int &p) { dlg.ethernetTarget(ip, p); });
        tvtest::ScriptedInteraction ui;
        dlg.initPortSettings();
        dlg.show();
        selectEthernet(dlg, address);
        QSignalSpy asked(&dlg, &commConfigDlg::readPlcProject);
        button(&dlg, QStringLiteral("Test"))->click();
        tvlink::setEthernetTargetProvider({});
        QTEST(ui.messageTexts(), "messages");
        QFETCH(QList<int>, failures);
        // Compared with retries because the failure code may arrive after click() has returned.
        TV_TRY_COMPARE(m_failures, failures);
        QCOMPARE(asked.count(), 0);
        QVERIFY(dlg.isVisible());
    }

    // A half-filled address is refused at Confirm: the link keeps its target.
    void confirmRefusesAHalfFilledAddress()
    {
        Link link(QStringLiteral("RZ30"));
        tvtest::ScriptedInteraction ui;
        commConfigDlg dlg(nullptr);
        dlg.initPortSettings();
        dlg.show();
        selectEthernet(dlg, QStringLiteral("10.0.0.9"));
        // Leaves 10.0.0 with an empty last octet, which is how an address looks when the user
        // stops halfway.
        startEdit(dlg)->field(3)->clear();
        button(&dlg, QStringLiteral("Confirm"))->click();
        QCOMPARE(ui.messageTexts(), QStringList{"Your IP Address is Invalid!"});
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.startingIp(), QStringLiteral("192.168.1.1"));
        // The refusal leaves the dialog usable, and the same one accepts the address once it is
        // complete.
        QVERIFY(startEdit(dlg)->setText(QStringLiteral("10.0.0.9")));
        button(&dlg, QStringLiteral("Confirm"))->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.startingIp(), QStringLiteral("10.0.0.9"));
        QCOMPARE(communication::instance()->linkType(), 4);
    }

    // "Serach" runs the search dialog over the editors' range; the confirmed row becomes
    // the start address.
    void searchFillsTheStartAddress()
    {
        Link link(QStringLiteral("RZ30"));
        tvtest::ScriptedInteraction ui;
        commConfigDlg dlg(nullptr);
        dlg.initPortSettings();
        dlg.show();
        selectEthernet(dlg, QStringLiteral("127.0.0.1"));
        // The range .1 to .3 has the emulator in the middle, so a correct search ends with exactly
        // one row, and that row differs from the start typed in.
        QVERIFY(endEdit(dlg)->setText(QStringLiteral("127.0.0.3")));
        bool ran = false;
        // Plays the user in the dialog that the button opens. For any other kind of dialog it
        // returns early, ran stays false and the check after the click fails.
        ui.answerDialog([&ran](QDialog *d) {
            auto *search = qobject_cast<searchDeviceDlg *>(d);
            if (!search)
                return int(QDialog::Rejected);
            search->show();
            search->startSearch();
            QTableWidget *table = search->findChild<QTableWidget *>();
            QElapsedTimer waited;
            waited.start();
            // Waits for the end of the thread and for the row, since the row may reach the table
            // only through the event loop that qWait runs. The time limit keeps a failed search
            // from hanging the test.
            while (!(search->thread()->isFinished() && table->rowCount() == 1) &&
                   waited.elapsed() < tvtest::waitMs())
                QTest::qWait(20);
            ran = search->thread()->startAddress() == QLatin1String("127.0.0.1") &&
                  search->thread()->endAddress() == QLatin1String("127.0.0.3");
            // The test selects no row itself; Confirm takes the only one found.
            button(search, QStringLiteral("Confirm"))->click();
            return search->result();
        });
        button(&dlg, QStringLiteral("Serach"))->click();
        QVERIFY(ran);
        QCOMPARE(startEdit(dlg)->text(), QStringLiteral("127.0.0.2"));
        // Taken over only when the user confirms or tests.
        QCOMPARE(dlg.startingIp(), QStringLiteral("192.168.1.1"));
    }

    // The net port comes from the title; the editors show what the project keeps.
    void ethernetPortFromTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("netPort");
        QTest::addColumn<QString>("ip");
        QTest::newRow("IP Config") << "IP Config"
                                   << "1"
                                   << "192.168.1.1";
        // "IP Config" and "IP Config1" both mean net port 1; only the title ending in 2 leads to
        // the second set of addresses.
        QTest::newRow("IP Config1") << "IP Config1"
                                    << "1"
                                    << "192.168.1.1";
        QTest::newRow("IP Config2") << "IP Config2"
                                    << "2"
                                    << "192.168.1.2";
    }
    void ethernetPortFromTitle()
    {
        QFETCH(QString, title);
        Link link(QStringLiteral("RZ60"));
        tvtest::ScriptedInteraction ui;
        EthernetConfigDlg dlg(title, nullptr);
        QTEST(dlg.netPort(), "netPort");
        QTEST(dlg.ipEdit()->text(), "ip");
        QCOMPARE(dlg.maskEdit()->text(), QStringLiteral("255.255.255.0"));
        // Stays 2019 although initTestCase moved the link to another port: the listening port is a
        // setting of its own.
        QCOMPARE(dlg.listenPort(), 2019);
        QVERIFY(ui.messageTexts().isEmpty());
    }

    // "Reading" asks the controller (operation 20) and fills the editors; the address
    // becomes the start of the communication range, except on an RZ60 (two net ports).
    // Nothing is stored until Confirm.
    void readingFillsTheEditors_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<int>("rangeTold");
        QTest::newRow("RZ30") << "RZ30"
                              << "IP Config"
                              << QStringList{"192.168.1.10", "255.255.255.0", "192.168.1.1"} << 1;
        QTest::newRow("RZ60 net port 1")
            << "RZ60"
            << "IP Config1" << QStringList{"192.168.1.10", "255.255.255.0", "192.168.1.1"} << 0;
        QTest::newRow("RZ60 net port 2")
            << "RZ60"
            << "IP Config2" << QStringList{"192.168.2.10", "255.255.255.0", "192.168.2.1"} << 0;
    }
    void readingFillsTheEditors()
    {
        QFETCH(QString, model);
        QFETCH(QString, title);
        QFETCH(QStringList, settings);
        tvemu::ControllerConfig config;
        config.model = model;
        m_controller.reset(config);
        Link link(model);
        // There is no communication dialog here to choose Ethernet, so the link type is set
        // directly.
        communication::instance()->setLinkType(4);
        // The provider holds a copy of the port and no reference to a local, so it stays valid
        // even if a check below ends the test before the provider is removed.
        const quint16 port = m_server.port();
        tvlink::setEthernetTargetProvider([port](QString &ip, int &p) {
            ip = QStringLiteral("127.0.0.2");
            p = port;
        });
        tvtest::ScriptedInteraction ui;
        EthernetConfigDlg dlg(title, nullptr);
        // ipSettings() gives the stored set, not the editors' text. The last check compares
        // against this copy to show that reading changed the editors alone.
        const QStringList before = dlg.ipSettings();
        QSignalSpy ipRead(&dlg, &EthernetConfigDlg::controllerIpRead);
        dlg.show();
        QVERIFY(dlg.readButton()->isEnabled());
        dlg.readButton()->click();
        // The answer arrives after the click has returned, so the provider has to stay in place
        // until this message has been seen.
        TV_TRY_COMPARE(ui.messageTexts(), QStringList{"PLC IP read success!"});
        tvlink::setEthernetTargetProvider({});
        QCOMPARE(ui.shown().last().title, QStringLiteral("Tip"));
        QCOMPARE(ui.shown().last().buttons, QMessageBox::Yes);
        QCOMPARE(
            QStringList({dlg.ipEdit()->text(), dlg.maskEdit()->text(), dlg.gatewayEdit()->text()}),
            settings);
        QTEST(int(ipRead.count()), "rangeTold");
        if (!ipRead.isEmpty())
            QCOMPARE(ipRead.first().at(0).toString(), settings.first());
        QCOMPARE(dlg.ipSettings(), before);
    }

    // A controller answer of another form: "PLC IP read failed!".
    void readingBadAnswer()
    {
        Link link(QStringLiteral("RZ30"));
        tvtest::ScriptedInteraction ui;
        EthernetConfigDlg dlg(QStringLiteral("IP Config"), nullptr);
        // Calls the handler directly, without a controller. A good answer has four items, the name
        // followed by address, mask and gateway; this one has two.
        dlg.onReadIpInfo({QStringLiteral("Read IP Info"), QStringLiteral("1.2.3.4")});
        QCOMPARE(ui.messageTexts(), QStringList{"PLC IP read failed!"});
        QCOMPARE(ui.shown().last().title, QStringLiteral("Failed"));
        // An address that is no dotted quad stops the rest at its own warning.
        ui.clear();
        // The items are applied in order. The address goes in, the mask with three parts stops the
        // rest, and so the gateway editor keeps 192.168.1.1.
        dlg.onReadIpInfo({QStringLiteral("Read IP Info"), QStringLiteral("10.0.0.1"),
                          QStringLiteral("255.255.0"), QStringLiteral("10.0.0.254")});
        QCOMPARE(ui.messageTexts(), QStringList{"Your IP Address is Invalid!"});
        QCOMPARE(dlg.ipEdit()->text(), QStringLiteral("10.0.0.1"));
        QCOMPARE(dlg.gatewayEdit()->text(), QStringLiteral("192.168.1.1"));
    }

    // Confirm refuses a half-filled or damaged setting; a valid set is stored for the net
    // port and the dialog closes.
    void confirmChecksTheSettings_data()
    {
        QTest::addColumn<int>("editor"); // 0 address, 1 mask, 2 gateway
        QTest::addColumn<QString>("label");
        QTest::newRow("address half filled") << 0 << "IP address";
        QTest::newRow("mask half filled") << 1 << "Subnet mask";
        QTest::newRow("gateway half filled") << 2 << "Gateway address";
    }
    void confirmChecksTheSettings()
    {
        QFETCH(int, editor);
        QFETCH(QString, label);
        Link link(QStringLiteral("RZ30"));
        tvtest::ScriptedInteraction ui;
        // The title selects net port 2, which is why the stored values are read with getIPAddress2
        // below.
        EthernetConfigDlg dlg(QStringLiteral("IP Config2"), nullptr);
        dlg.show();
        QIPLineEdit *edits[] = {dlg.ipEdit(), dlg.maskEdit(), dlg.gatewayEdit()};
        QVERIFY(dlg.ipEdit()->setText(QStringLiteral("10.0.0.5")));
        edits[editor]->field(2)->clear();
        button(&dlg, QStringLiteral("Confirm"))->click();
        QCOMPARE(ui.messageTexts(),
                 QStringList{label + " is not a valid address: enter four numbers from 0 to 255."});
        QVERIFY(dlg.isVisible());
        QStringList kept;
        // The refused Confirm must have stored nothing, not even the valid address in the rows
        // where the mask or the gateway is the damaged one.
        specificPLC::instance()->getIPAddress2(kept);
        QCOMPARE(kept.value(0), QStringLiteral("192.168.1.2"));

        edits[editor]->field(2)->setText(QStringLiteral("0"));
        button(&dlg, QStringLiteral("Confirm"))->click();
        QVERIFY(!dlg.isVisible());
        // Reads into the list already filled above; the comparison that follows holds only if the
        // old entries are replaced and not added to.
        specificPLC::instance()->getIPAddress2(kept);
        QCOMPARE(kept, dlg.ipSettings());
        QCOMPARE(kept.value(0), QStringLiteral("10.0.0.5"));
        QCOMPARE(dlg.listenPort(), 2019);
    }
};

// The moc output is included below because a Q_OBJECT class defined in a .cpp file needs its
// generated code in the same translation unit.
TV_TEST_CLASS(TestCommDialogs)
#include "tst_commdialogs.moc"
