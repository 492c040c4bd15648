// Online monitoring, fault diagnosis and signal read/write through the facade, the
// thread and the real protocol library against the controller emulator, over TCP and
// over a pty pair.
#include "communication.h"
#include "controller.h"
#include "emulatorlink.h"
#include "linktest.h"
#include "plc.h"
#include "tcpemulator.h"
#include "testregistry.h"
#include "testtiming.h"
#include "vl408/vl408types.h"
#include "vl408/vl408variable.h"

#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using linktest::FastTimings;
using linktest::PlcScope;
using tvemu::Controller;
using tvemu::ControllerConfig;
using tvemu::Fault;

namespace {

// Describes one monitored variable for addrMerge. Without an index the entry carries indexNumber
// -1 and indexSize 0. With one, as in var("D", 10, 1, "Z", 1), it stands for D10Z1, the D register
// whose number is 10 plus the value of Z1. The count is narrowed to qint8, so it must stay at 127
// or below.
VARIABLE var(const QString &name, int number, int count = 1, const QString &index = QString(),
             int indexNumber = -1)
{
    VARIABLE v;
    v.name = name;
    v.number = number;
    v.count = qint8(count);
    v.indexName = index;
    v.indexNumber = qint16(indexNumber);
    v.indexSize = index.isEmpty() ? 0 : 1;
    return v;
}

// An operand for initSignalRead or initSignalWrite. The value matters to writes only, so reads
// leave it at 0. Bits must name the type "BIT", since the default is a word.
VARIABLE2 operand(const QString &name, const QString &type = QStringLiteral("WORD"), int value = 0)
{
    VARIABLE2 v;
    v.operand = name;
    v.dataType = type;
    v.writeValue = value;
    return v;
}

// Joins the two bytes low byte first. The result is unsigned, so a register holding -1 would read
// as 65535, and a buffer that getData leaves untouched reads as 0.
int readWord(specificPLC *plc, const QString &area, int number)
{
    unsigned char b[2] = {0, 0};
    plc->getData(area, number, 1, b);
    return b[0] | (b[1] << 8);
}

} // namespace

// Most tests follow one path: set devices in the emulator, connect, set the communication type,
// merge the variables, start the thread, then poll until values or failure codes arrive. The order
// matters because the thread works on what was merged before it started.
class TestMonitorLink : public QObject
{
    Q_OBJECT
    Controller m_controller;
    // Declared after m_controller because it keeps a pointer to it: members are destroyed in
    // reverse order, so the server goes first.
    tvemu::TcpEmulator m_server{&m_controller};
    // The link's failure codes in the order they are reported. A test that expects an undisturbed
    // run compares this with an empty list at its end.
    QList<int> m_failures;
    linktest::SerialLine m_serial;

    // The facade on TCP, or on the pty pair when serial is set; the connection test passed.
    communication *connect(PlcScope &scope, bool serial)
    {
        communication *link = linktest::emulatorLink(scope.plc(), m_server.port(), &m_failures);
        if (serial && !m_serial.open(link, &m_controller, QStringLiteral("monitor")))
            return nullptr;
        // Null stands for either a pty pair that did not open or a failed connection test, so each
        // caller verifies the pointer before using it.
        return link->testConnection() ? link : nullptr;
    }

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }
    void cleanupTestCase() { tvlink::setEthernetTargetProvider({}); }
    // Qt Test runs this before each data row, so no device value, fault or failure code carries
    // over. The default is a running RZ30; a test for another model resets the controller again
    // itself.
    void init()
    {
        ControllerConfig cfg;
        cfg.model = QStringLiteral("RZ30");
        cfg.points = 32;
        cfg.running = true;
        m_controller.reset(cfg);
        m_failures.clear();
    }
    // Runs even when a check has ended the test early, so the pty pair does not stay open for the
    // next row. In the TCP rows there was no line to open.
    void cleanup() { m_serial.close(); }

    void monitoring_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::newRow("tcp") << false;
        QTest::newRow("pty") << true;
    }
    void monitoring()
    {
        QFETCH(bool, serial);
        FastTimings fast;
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        specificPLC *plc = scope.plc();
        communication *link = connect(scope, serial);
        QVERIFY(link);

        m_controller.setDevice("D", 100, 1234);
        m_controller.setDevice("D", 10, 100);
        // D15 is not in the merged list. It waits here with a recognisable value until Z1 turns
        // D10Z1 into D15.
        m_controller.setDevice("D", 15, 777);
        plc->setCommunicateType(COMM_MONITOR);
        QList<VARIABLE> list{var("D", 100), var("M", 10, 3), var("D", 10, 1, "Z", 1), var("Z", 1)};
        // Four entries make seven addresses: M10 with count 3 gives three bits, Z1 is counted once
        // although it is both an index and an entry of its own, and SM8000 is added without being
        // asked for.
        QCOMPARE(plc->addrMerge(list), 7); // Z1 D10 D100; SM8000 M10 M11 M12
        link->monitorOnLine();
        // The values arrive from the link's thread, so they are polled for instead of compared
        // once.
        TV_TRY_COMPARE(readWord(plc, "D", 100), 1234);
        TV_TRY_VERIFY(plc->runFlag());

        unsigned char bits[3] = {1, 0, 1};
        // M11 is set first so that the write has a bit to clear: 1, 0, 1 must give 1 + 0 + 4 = 5,
        // while a write that only sets bits would end at 7.
        m_controller.setDevice("M", 11, 1);
        plc->setData("M", 10, 3, bits);
        TV_TRY_COMPARE(m_controller.device("M", 10) + 2 * m_controller.device("M", 11) +
                           4 * m_controller.device("M", 12),
                       qint64(5));
        unsigned char on[4] = {1, 0, 0, 0};
        // The suffix "xy" addresses a bit inside a word, with the number counted as word * 16 +
        // bit: D100.5 is 1605. Bit 5 is off in 1234, so the register must become 1234 + 32 = 1266.
        plc->setData("Dxy", 100 * 16 + 5, 1, on);
        TV_TRY_COMPARE(m_controller.device("D", 100), qint64(1234 | 0x20));
        // The same change has to come back through monitoring, not just reach the controller.
        TV_TRY_COMPARE(readWord(plc, "D", 100), 1234 | 0x20);

        // Z1 becomes 5: D10Z1 is read from D15 from now on.
        QCOMPARE(readWord(plc, "D", 10), 100);
        m_controller.setDevice("Z", 1, 5);
        TV_TRY_COMPARE(readWord(plc, "D", 15), 777);
        // D15's value can arrive first through the indexed slot of D10Z1; its own slot is
        // registered in a later round.
        TV_TRY_VERIFY(m_controller.registeredAddresses().contains(0x401E));

        link->stopThread();
        // Checked without polling: stopThread has to return only once the thread has ended.
        QVERIFY(!link->isRunning());
        QCOMPARE(m_failures, QList<int>());
    }

    void refusalEndsMonitoring()
    {
        FastTimings fast;
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        specificPLC *plc = scope.plc();
        communication *link = connect(scope, false);
        QVERIFY(link);
        // Refused only after the connection test has passed, so that the refusal meets the
        // monitoring and not the connect.
        m_controller.refuseDevice("D", 100);
        plc->setCommunicateType(COMM_MONITOR);
        QList<VARIABLE> list{var("D", 100)};
        plc->addrMerge(list);
        link->monitorOnLine();
        // The link reports the refusal as code 5 and then ends by itself, with no stopThread call.
        // The more exact reason stays readable in lastResult afterwards.
        TV_TRY_COMPARE(m_failures, QList<int>{5});
        TV_TRY_VERIFY(!link->isRunning());
        QCOMPARE(link->lastResult(), int(PROHIBIT_READ_WRITE_REG));
    }

    // A silent controller is reported as one that does not answer (3), wrong answers as
    // incorrect data (4).
    void faultsEndMonitoringCleanly_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("reported");
        // The fault kind travels through the data table as an int and is cast back to Fault::Kind
        // in the test.
        QTest::newRow("silence") << int(Fault::Silence) << 3;
        QTest::newRow("garbage") << int(Fault::Garbage) << 4;
        QTest::newRow("bad checksum") << int(Fault::BadChecksum) << 4;
        QTest::newRow("short") << int(Fault::Short) << 4;
        QTest::newRow("another request's answer") << int(Fault::Foreign) << 4;
    }
    void faultsEndMonitoringCleanly()
    {
        QFETCH(int, fault);
        QFETCH(int, reported);
        FastTimings fast;
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        specificPLC *plc = scope.plc();
        communication *link = connect(scope, false);
        QVERIFY(link);
        plc->setCommunicateType(COMM_MONITOR);
        QList<VARIABLE> list{var("D", 100)};
        plc->addrMerge(list);
        // Added after connect, whose own test must still succeed, and before monitorOnLine, so
        // that the monitoring meets the fault. It has to be cleared again before the second
        // connection test below.
        m_controller.addFault(Fault(Fault::Kind(fault), "E001790", -1));
        link->monitorOnLine();
        TV_TRY_COMPARE(m_failures, QList<int>{reported});
        TV_TRY_VERIFY(!link->isRunning());
        m_controller.clearFaults();
        QVERIFY(link->testConnection()); // the link is usable again
    }

    void faultDiagnosis()
    {
        FastTimings fast;
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        specificPLC *plc = scope.plc();
        communication *link = connect(scope, false);
        QVERIFY(link);
        m_controller.setDevice("SD", 8068, 3);
        QSignalSpy reports(plc, SIGNAL(faultDiagnosisData(QStringList)));
        plc->setCommunicateType(COMM_DIAGNOSIS);
        QList<VARIABLE> none;
        // Diagnosis brings its own request, so an empty variable list still gives 1.
        QCOMPARE(plc->addrMerge(none), 1);
        link->startThread();
        // Waiting for two reports gives the frame count below its meaning: the frame may be
        // received only once, however often the values are read.
        TV_TRY_VERIFY(reports.count() >= 2);
        link->stopThread();
        const QStringList values = reports.first().first().toStringList();
        // The 3 placed in SD8068 has to appear as the ninth entry; the position in the list is
        // what tells the receiver which value it is.
        QCOMPARE(values, QStringList({"0", "0", "0", "0", "0", "0", "0", "0", "3", "0", "1", "0"}));
        QCOMPARE(m_controller.receivedFrames().filter(QStringLiteral("E1014002E")).size(), 1);
        QCOMPARE(m_failures, QList<int>());
    }

    // Monitoring an RZ50 with diagnosis: each start of monitoring reports the
    // controller's fault state, also when it is the one the last monitoring ended on.
    void faultStateAtEveryMonitoringStart()
    {
        FastTimings fast;
        ControllerConfig cfg;
        cfg.model = QStringLiteral("RZ50");
        cfg.points = 32;
        cfg.running = true;
        // Replaces the RZ30 that init prepared. The register is set afterwards because it belongs
        // to the freshly reset controller.
        m_controller.reset(cfg);
        m_controller.setDevice("SD", 8061, 4);
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ50"));
        specificPLC *plc = scope.plc();
        communication *link = connect(scope, false);
        QVERIFY(link);
        QSignalSpy faults(plc, SIGNAL(faultCode(int, int, QString)));
        // SD8061 keeps its 4 through both rounds, so the second report cannot come from a changed
        // value. The type, the merged list and the diagnosis flag are set anew before each start.
        for (int start = 1; start <= 2; ++start) {
            plc->setCommunicateType(COMM_MONITOR);
            QList<VARIABLE> list{var("D", 100)};
            QVERIFY(plc->addrMerge(list) > 0);
            plc->setDiagnosis(true);
            link->monitorOnLine();
            // One report for each start: the count is 1 after the first round and 2 after the
            // second.
            TV_TRY_COMPARE(faults.count(), start);
            link->stopThread();
            QCOMPARE(faults.last(), QVariantList({1, 4, QString("PLC hardware error")}));
        }
        QCOMPARE(m_failures, QList<int>());
    }

    void signalReadAndWrite_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::newRow("tcp") << false;
        QTest::newRow("pty") << true;
    }
    void signalReadAndWrite()
    {
        QFETCH(bool, serial);
        FastTimings fast;
        PlcScope scope(linktest::realLibraryFolder(), QStringLiteral("RZ30"));
        specificPLC *plc = scope.plc();
        communication *link = connect(scope, serial);
        QVERIFY(link);
        m_controller.setDevice("SD", 8013, 30);
        // A 32-bit counter, read below through the operand "32CV201". Its -1 must come back with
        // its sign, as "-1".
        m_controller.setDevice("CV", 201, -1);
        m_controller.setDevice("M", 3, 1);
        QSignalSpy reads(plc, SIGNAL(signalReadData(QStringList)));
        plc->initSignalRead(
            {operand("SD8013"), operand("32CV201"), operand("M3", "BIT"), operand("M4", "BIT")});
        link->signalReadWrite();
        // A signal read ends by itself, so the test waits for the thread to finish; the result and
        // the reported values can then be compared without polling.
        QVERIFY(link->wait());
        QCOMPARE(link->lastResult(), int(COMM_OK));
        QCOMPARE(reads.count(), 1);
        // The list opens with a title, followed by the values in the order of the operands. M4 was
        // not set and reads as 0.
        QCOMPARE(reads.first().first().toStringList(),
                 QStringList({"Signal Read", "30", "-1", "1", "0"}));

        QVERIFY(link->testConnection());
        plc->initSignalWrite(
            {operand("M20", "BIT", 1), operand("D300", "WORD", 42), operand("Y2", "BIT", 1)});
        link->signalReadWrite();
        QVERIFY(link->wait());
        QCOMPARE(link->lastResult(), int(COMM_OK));
        QCOMPARE(m_controller.device("M", 20), qint64(1));
        QCOMPARE(m_controller.device("D", 300), qint64(42));
        QCOMPARE(m_controller.device("Y", 2), qint64(1));
        QCOMPARE(m_failures, QList<int>());
    }
};

TV_TEST_CLASS(TestMonitorLink)
#include "tst_monitorlink.moc"
