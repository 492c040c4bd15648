// The online operation dialogs against the controller emulator: register writes while
// monitoring, the fault diagnosis in full mode with run and stop, the clock, and the
// storage clean-up.
#include "clockdlg.h"
#include "communication.h"
#include "controller.h"
#include "faultdiagnosisdlg.h"
#include "globalstate.h"
#include "linktest.h"
#include "plc.h"
#include "plcstorageoperationdlg.h"
#include "scriptedinteraction.h"
#include "tcpemulator.h"
#include "testregistry.h"
#include "testtiming.h"
#include "ui_clockdlg.h"
#include "ui_plcstorageoperationdlg.h"
#include "vl408/vl408types.h"
#include "vl408/vl408variable.h"
#include "writeregdlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QSignalSpy>
#include <QTest>

using linktest::FastTimings;
using linktest::PlcScope;
using tvemu::Controller;
using tvemu::ControllerConfig;
using tvemu::Fault;

namespace {

// Makes itself the program's state provider for as long as it lives and puts the previous one back
// at its end. Nested instances must therefore end in reverse order, which local variables do.
class Monitoring : public GlobalStateProvider
{
public:
    Monitoring()
        : m_previous(setGlobalStateProvider(this))
    {}
    ~Monitoring() override { setGlobalStateProvider(m_previous); }
    // Initialised before m_previous, whose initialiser registers the object, so the provider
    // already answers false when it becomes visible. A test switches it on when the dialogs are to
    // see monitoring.
    bool on = false;
    bool isMonitoring() const override { return on; }
    bool isMonitoringOrSimulating() const override { return on; }

private:
    GlobalStateProvider *m_previous;
};

// The error codes in column 1, top to bottom. A cell without an item gives an empty string instead
// of being skipped, so comparing the list also checks the number of rows.
QStringList codes(QTableWidget *t)
{
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << (t->item(r, 1) ? t->item(r, 1)->text() : QString());
    return out;
}

} // namespace

class TestOnlineDialogs : public QObject
{
    Q_OBJECT
    Controller m_controller;
    tvemu::TcpEmulator m_server{&m_controller};
    // Filled by the handler that connect installs; reset empties it.
    QList<int> m_failures;

    // Prepares the facade for the scope's model and points it at the local emulator. It returns
    // null when the connection test fails, so callers verify the result first.
    communication *connect(PlcScope &scope)
    {
        const QString model = scope.plc()->getModel();
        scope.plc()->setModel(model, QStringLiteral("RZ series/") + model);
        communication *link = communication::createInstance();
        communication::setConnectFailHandler([this](int code) { m_failures << code; });
        // Copied into the provider by value, so the provider does not depend on this object while
        // it stays installed.
        const quint16 port = m_server.port();
        tvlink::setEthernetTargetProvider([port](QString &ip, int &p) {
            ip = QStringLiteral("127.0.0.1");
            p = port;
        });
        // The provider is already in place here, so the connection test on the next line goes to
        // the emulator's port.
        link->setLinkType(4);
        return link->testConnection() ? link : nullptr;
    }

    // RZ60 before firmware v1.08 has the RZ50 family's 16-bit device map, from v1.08 its own
    // 32-bit one.
    void reset(const QString &model, bool running, const QString &firmware = QString())
    {
        ControllerConfig cfg;
        cfg.model = model;
        cfg.points = 32;
        cfg.running = running;
        // Only RZ60 takes the firmware argument, and without one it gets v1.05, the 16-bit map.
        // For other models the argument is ignored.
        if (model == QLatin1String("RZ60"))
            cfg.firmware = firmware.isEmpty() ? QStringLiteral("v1.05") : firmware;
        m_controller.reset(cfg);
        m_failures.clear();
    }

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }
    // The provider outlives each single test, so it is removed here, when the server it points to
    // is about to go away.
    void cleanupTestCase() { tvlink::setEthernetTargetProvider({}); }

    // Each write changes exactly what it names, on every model's map: a bit group leaves
    // the bits beside it, a bit of a word the other 15 bits.
    void writesWhileMonitoring_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("firmware");
        QTest::newRow("RZ30") << "RZ30"
                              << "";
        QTest::newRow("RZ50") << "RZ50"
                              << "";
        QTest::newRow("RZ52") << "RZ52"
                              << "";
        QTest::newRow("RZ60 v1.05") << "RZ60"
                                    << "v1.05";
        QTest::newRow("RZ60 v1.08") << "RZ60"
                                    << "v1.08";
    }
    void writesWhileMonitoring()
    {
        QFETCH(QString, model);
        QFETCH(QString, firmware);
        reset(model, true, firmware);
        FastTimings fast;
        PlcScope scope(linktest::realLibraryFolder(), model);
        specificPLC *plc = scope.plc();
        communication *link = connect(scope);
        QVERIFY(link);
        Monitoring state;
        // The state has to say monitoring before the dialog is used, as its register writes are
        // meant for a running monitor.
        state.on = true;
        plc->setCommunicateType(COMM_MONITOR);
        VARIABLE d100;
        d100.name = QStringLiteral("D");
        d100.number = 100;
        d100.count = 1;
        d100.indexNumber = -1;
        d100.indexSize = 0;
        QList<VARIABLE> list{d100};
        plc->addrMerge(list);
        m_controller.setDevice("D", 100, 5);
        // What the writes below must leave alone.
        m_controller.setDevice("M", 0, 1);
        // M16 and M17 lie directly above the K4M0 group and must still read 3 after it is written.
        m_controller.setDevice("M", 16, 1);
        m_controller.setDevice("M", 17, 1);
        // Bits 0 and 1 are on, so that setting D200.5 and clearing D200.0 can each be seen to
        // spare the others.
        m_controller.setDevice("D", 200, 3);
        link->monitorOnLine();
        const auto monitored = [plc] {
            unsigned char b[2] = {0, 0};
            plc->getData(QStringLiteral("D"), 100, 1, b);
            return b[0] | (b[1] << 8);
        };
        // Seeing the 5 proves that monitoring is under way before the dialog writes anything.
        TV_TRY_COMPARE(monitored(), 5);

        tvtest::ScriptedInteraction seam;
        writeRegDlg dlg;
        // Works the dialog as a user would: fill in the three fields, then click the named button.
        // For bits the value stays empty, because the "on" or "off" button decides it.
        const auto write = [&dlg](const QString &name, const QString &type, const QString &value,
                                  const char *button) {
            dlg.findChild<QComboBox *>("regName")->setEditText(name);
            dlg.findChild<QComboBox *>("dataType")->setCurrentText(type);
            dlg.findChild<QLineEdit *>("regValue")->setText(value);
            QTest::mouseClick(dlg.findChild<QPushButton *>(button), Qt::LeftButton);
        };
        // Reads the controller's M relays back as a number, with the lowest relay as bit 0, the
        // same order in which a group write spreads its value.
        const auto group = [this](int first, int count) {
            qint64 v = 0;
            for (int i = 0; i < count; ++i)
                v |= m_controller.device("M", first + i) << i;
            return v;
        };
        write("D100", "WORD", "1234", "set");
        TV_TRY_COMPARE(m_controller.device("D", 100), qint64(1234));
        // K4M0 covers the 16 relays M0 to M15, and 4660 is 0x1234. M0 was on before and has to go
        // off, since bit 0 of that value is 0.
        write("K4M0", "WORD", "4660", "set");
        TV_TRY_COMPARE(group(0, 16), qint64(0x1234));
        QCOMPARE(group(16, 2), qint64(3));
        // A group that starts inside a byte.
        write("K2M3", "WORD", "165", "set"); // A5h
        TV_TRY_COMPARE(group(3, 8), qint64(0xA5));
        // M0 to M2 lie below the group and keep the low bits of the earlier write: 0x1234 & 7 is
        // 4.
        QCOMPARE(group(0, 3), qint64(0x1234 & 7));
        // Seven relays above the group, M11 to M17: the upper five bits of 0x1234 give 2, and the
        // untouched M16 and M17 add 3 << 5, or 96, which makes 98.
        QCOMPARE(group(11, 7), qint64((0x1234 >> 11) | (3 << 5)));
        write("Y0", "BIT", "", "on");
        TV_TRY_COMPARE(m_controller.device("Y", 0), qint64(1));
        // The bit number is a hexadecimal digit, so F is bit 15.
        write("D100.F", "BIT", "", "on");
        TV_TRY_COMPARE(m_controller.device("D", 100), qint64(1234 | 0x8000));
        write("D200.5", "BIT", "", "on");
        TV_TRY_COMPARE(m_controller.device("D", 200), qint64(3 | 0x20));
        // Starts from 35 (3 with bit 5 added) and must end at 34: only bit 0 goes, bits 1 and 5
        // stay.
        write("D200.0", "BIT", "", "off");
        TV_TRY_COMPARE(m_controller.device("D", 200), qint64(2 | 0x20));
        link->stopThread();
        // Each write has to go through without a message to the user.
        QCOMPARE(seam.messageTexts(), QStringList());
        QCOMPARE(m_failures, QList<int>());
    }

    void diagnosis_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("RZ30") << "RZ30"
                              << "" << QStringList{"6706", "6101", "", "", ""};
        QTest::newRow("RZ60") << "RZ60"
                              << "v1.05" << QStringList{"1201", "6101", "", "", ""};
        // From v1.08 the diagnosis reads RZ60's own 32-bit areas.
        QTest::newRow("RZ60 v1.08") << "RZ60"
                                    << "v1.08" << QStringList{"1201", "6101", "", "", ""};
        // The same two errors as for RZ30, but in the opposite order: the table's order depends on
        // the model.
        QTest::newRow("RZ50") << "RZ50"
                              << "" << QStringList{"6101", "6706", "", "", ""};
    }
    void diagnosis()
    {
        QFETCH(QString, model);
        QFETCH(QString, firmware);
        reset(model, true, firmware);
        FastTimings fast;
        PlcScope scope(linktest::realLibraryFolder(), model);
        communication *link = connect(scope);
        QVERIFY(link);
        Monitoring state;
        // An error register counts while its relay is on.
        const auto raise = [this](int reg, int code) {
            // Both halves are needed: a code in SD whose SM relay is off would not be listed.
            m_controller.setDevice("SM", reg, 1);
            m_controller.setDevice("SD", reg, code);
        };
        raise(8061, 6101);
        if (model == QLatin1String("RZ60")) {
            raise(8461, 1201);
        } else if (model == QLatin1String("RZ50")) {
            // The RZ50 family names the register whose error carries a step in SD8060 and
            // keeps the step in SD8062 (low) and SD8063 (high).
            m_controller.setDevice("SD", 8060, 8067);
            m_controller.setDevice("SD", 8062, 5);
            // The high half of the step: 1 * 65536 + 5 = 65541, the number expected beside 6706 in
            // the table's second row.
            m_controller.setDevice("SD", 8063, 1);
            raise(8067, 6706);
        } else {
            raise(8067, 6706);
            // RZ30 keeps the step in this one register; it appears as 12 beside 6706 in the first
            // row.
            m_controller.setDevice("SD", 8069, 12);
        }
        faultDiagnosisDlg dlg;
        // Attached before the dialog starts reading, so that the first report is not missed.
        QSignalSpy reports(scope.plc(), SIGNAL(faultDiagnosisData(QStringList)));
        dlg.beginFullMode();
        TV_TRY_VERIFY(reports.count() >= 1);
        QFETCH(QStringList, expected);
        TV_TRY_COMPARE(codes(dlg.errorTable()), expected);
        if (model == QLatin1String("RZ30"))
            QCOMPARE(dlg.errorTable()->item(0, 2)->text(), QString("12"));
        if (model == QLatin1String("RZ50"))
            QCOMPARE(dlg.errorTable()->item(1, 2)->text(), QString("65541"));
        QCOMPARE(dlg.errorLampStyle(), faultDiagnosisDlg::redStyle());
        QCOMPARE(dlg.runLampStyle(), faultDiagnosisDlg::greenStyle());

        // Stop and run the controller from the dialog; the reading goes on afterwards.
        tvtest::ScriptedInteraction seam;
        // Answers are queued before the slot is called, because it asks its question and acts on
        // the reply before it returns. That is also why running() can be checked at once.
        seam.answerButton(QMessageBox::Yes);
        dlg.onStopBtnSlot();
        QVERIFY(!m_controller.running());
        QCOMPARE(seam.messageTexts(),
                 QStringList({"Perform the Stop operations?", "Operation execution success!"}));
        // The lamp follows the values read from the controller, not the click, so it changes a
        // little later and is polled for.
        TV_TRY_COMPARE(dlg.runLampStyle(), faultDiagnosisDlg::darkStyle());
        // Answering No must leave the controller stopped; only the Yes below starts it.
        seam.answerButton(QMessageBox::No);
        dlg.onRunBtnSlot();
        QVERIFY(!m_controller.running());
        seam.answerButton(QMessageBox::Yes);
        dlg.onRunBtnSlot();
        QVERIFY(m_controller.running());
        dlg.close();
        // Closing the dialog must also end its reading, so the link does not stay occupied.
        TV_TRY_VERIFY(!link->isRunning());
        QCOMPARE(m_failures, QList<int>());
    }

    void clock()
    {
        reset("RZ30", true);
        FastTimings fast;
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        communication *link = connect(scope);
        QVERIFY(link);
        // In register order: second, minute, hour, day, month, two-digit year, weekday. These
        // words stand for Friday 15 March 2024, 13:05:09, which the dialog has to show.
        const int words[7] = {9, 5, 13, 15, 3, 24, 5}; // SD8013..SD8019
        for (int i = 0; i < 7; ++i)
            m_controller.setDevice("SD", 8013 + i, words[i]);
        tvtest::ScriptedInteraction seam;
        clockDlg dlg;
        TV_TRY_COMPARE(dlg.form()->dateEdit->date(), QDate(2024, 3, 15));
        // Two seconds of difference are allowed, since time passes between the setting and the
        // check.
        QVERIFY(qAbs(dlg.form()->timeEdit->time().secsTo(QTime(13, 5, 9))) <= 2);
        // The dialog's read must be over before Execute is pressed, because a busy link makes the
        // setting fail.
        TV_TRY_VERIFY(!link->isRunning());

        dlg.form()->calendarWidget->setSelectedDate(QDate(2031, 12, 31)); // a Wednesday
        dlg.form()->timeEdit->setTime(QTime(23, 59, 58));
        QTest::mouseClick(dlg.form()->m_executeButton, Qt::LeftButton);
        TV_TRY_COMPARE(seam.messageTexts(), QStringList{"Clock setting down"});
        QVERIFY(dlg.form()->m_executeButton->isEnabled());
        const QVector<quint16> clock = m_controller.clockWords();
        // The last four words are day, month, year and weekday; Wednesday is 3.
        QCOMPARE(clock.mid(3), QVector<quint16>({31, 12, 31, 3}));
        // The time set is two seconds before midnight, so the hour may already have turned to 0
        // when it is read.
        QVERIFY(clock.at(2) == 23 || clock.at(2) == 0);
        QCOMPARE(m_failures, QList<int>());

        // A controller that refuses the new clock: the user is told, and the clock that
        // was stopped for the preset runs again.
        m_controller.addFault(Fault(Fault::Nak, "E10801A0E", 4));
        // Drops the earlier success message, so that the comparison below sees only what this
        // attempt says.
        seam.clear();
        dlg.form()->calendarWidget->setSelectedDate(QDate(2032, 1, 2));
        QTest::mouseClick(dlg.form()->m_executeButton, Qt::LeftButton);
        TV_TRY_COMPARE(seam.messageTexts(), QStringList{"Clock setting failed"});
        TV_TRY_VERIFY(!link->isRunning());
        // Relay 8015 must not stay forced after the failure, or the clock would remain stopped.
        // The date words must still be those of the first setting.
        QVERIFY(!m_controller.forcedRelays().contains(8015));
        QCOMPARE(m_controller.clockWords().mid(3), QVector<quint16>({31, 12, 31, 3}));
        QVERIFY(dlg.form()->m_executeButton->isEnabled());
    }

    // Execute while another exchange holds the link: the clock is not set, the user is told
    // so and may try again, rather than the dialog waiting for an end that never comes.
    void clockWhileTheLinkIsBusy()
    {
        reset("RZ30", true);
        FastTimings fast;
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        communication *link = connect(scope);
        QVERIFY(link);
        const int words[7] = {9, 5, 13, 15, 3, 24, 5}; // SD8013..SD8019
        for (int i = 0; i < 7; ++i)
            m_controller.setDevice("SD", 8013 + i, words[i]);
        tvtest::ScriptedInteraction seam;
        clockDlg dlg;
        TV_TRY_COMPARE(dlg.form()->dateEdit->date(), QDate(2024, 3, 15));
        TV_TRY_VERIFY(!link->isRunning());
        // Taken while the link is idle, as the reference that shows the failed attempt changed
        // nothing.
        const QVector<quint16> before = m_controller.clockWords();
        // A second dialog's read, left unanswered, holds the link.
        m_controller.addFault(Fault(Fault::Silence, "{read}", 1));
        // Creating the dialog is enough to start its read. The fault above leaves that read
        // unanswered, so the link is still running when the first dialog tries to use it.
        clockDlg second;
        TV_TRY_VERIFY(link->isRunning());
        dlg.form()->calendarWidget->setSelectedDate(QDate(2031, 12, 31));
        QTest::mouseClick(dlg.form()->m_executeButton, Qt::LeftButton);
        // Looks for the text among the messages instead of comparing the whole list, because the
        // second dialog's unanswered read may add messages of its own.
        TV_TRY_VERIFY(seam.messageTexts().contains(QStringLiteral("Clock setting failed")));
        QVERIFY(dlg.form()->m_executeButton->isEnabled());
        QVERIFY(!seam.messageTexts().contains(QStringLiteral("Clock setting down")));
        // The silence is lifted and the link awaited before the clock is compared, so a setting
        // that was merely delayed would show up too.
        m_controller.clearFaults();
        TV_TRY_VERIFY(!link->isRunning());
        QCOMPARE(m_controller.clockWords(), before);
        QVERIFY(!m_controller.forcedRelays().contains(8015));
    }

    void storageCleanUp()
    {
        // Stopped from the start, because the dialog refuses to clean a running controller.
        reset("RZ30", false);
        FastTimings fast;
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        communication *link = connect(scope);
        QVERIFY(link);
        m_controller.setDevice("D", 5, 7);
        m_controller.setDevice("M", 3, 1);
        // An output as a witness: the clean-up takes D5 and M3 but must leave Y1 on.
        m_controller.setDevice("Y", 1, 1);
        tvtest::ScriptedInteraction seam;
        PLCStorageOperationDlg dlg;
        dlg.form()->m_wordStorageCheck->setChecked(true);
        dlg.form()->m_byteStorageCheck->setChecked(true);
        dlg.executeSlot();
        TV_TRY_COMPARE(seam.messageTexts(), QStringList{"Clean PLC Storage Down !"});
        QVERIFY(dlg.form()->m_executeButton->isEnabled());
        // Each of the two ticked boxes must lead to its own clear request in the controller's
        // record.
        QVERIFY(m_controller.clearedAreas().contains('2'));
        QVERIFY(m_controller.clearedAreas().contains('3'));
        QCOMPARE(m_controller.device("D", 5), qint64(0));
        QCOMPARE(m_controller.device("M", 3), qint64(0));
        QCOMPARE(m_controller.device("Y", 1), qint64(1));

        // A running controller is not cleaned.
        m_controller.setRunning(true);
        // The clean-up above left D5 at 0, so it gets a value again; otherwise a forbidden second
        // clean-up would go unnoticed.
        m_controller.setDevice("D", 5, 7);
        const QString cleared = m_controller.clearedAreas();
        seam.clear();
        dlg.executeSlot();
        // The refusal comes before executeSlot returns, so no polling is needed. The unchanged
        // record of cleared areas shows that no clear request was carried out.
        QCOMPARE(seam.messageTexts(), QStringList{"Running, please stop running"});
        QCOMPARE(m_controller.clearedAreas(), cleared);
        QCOMPARE(m_controller.device("D", 5), qint64(7));
        QVERIFY(dlg.form()->m_executeButton->isEnabled());
        QCOMPARE(m_failures, QList<int>());
    }
};

TV_TEST_CLASS(TestOnlineDialogs)
#include "tst_onlinedialogs.moc"
