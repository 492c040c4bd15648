// The controller model object over the protocol library: loading, the members over the
// entry points, the reply dispatch and the condensing of fault reports.
#include "linktest.h"
#include "plc.h"
#include "testregistry.h"
#include "globalstate.h"
#include "vl408/vl408types.h"

#include <QSignalSpy>
#include <QTranslator>
#include <QTest>

using linktest::FakeLibrary;
using linktest::PlcScope;

// Drives the controller model object with a scripted library and checks what it passes on. Each
// test builds a PlcScope from a library path and a model name and takes the object from it. From
// there it either compares the calls that m_fake recorded, or scripts a reply, lets dealRcvData
// fetch it and looks at the signals and getters that follow. m_fake is shared by the tests, so
// those that compare calls clear its record just before the calls of interest. Fault reports are
// condensed only once setDiagnosis has been called, so that order matters.
class TestPlcBinding : public QObject
{
    Q_OBJECT
    FakeLibrary m_fake;

private slots:
    void missingLibraryLeavesEveryMemberHarmless()
    {
        // The path does not exist, so loading fails while the object is still created. Every
        // member below must then return its plain value instead of calling into the library.
        PlcScope scope(QStringLiteral("/nonexistent/tolvex-library"), QStringLiteral("RZ30"));
        specificPLC *plc = scope.plc();
        QVERIFY(plc);
        QVERIFY(!plc->isLibraryLoaded());
        QVERIFY(!plc->libraryError().isEmpty());
        // The list is seeded with a text to show that informationReading neither clears it nor
        // appends to it when it returns 0.
        QStringList info{QStringLiteral("kept")};
        QCOMPARE(plc->informationReading(&info), 0);
        QCOMPARE(info, QStringList{QStringLiteral("kept")});
        plc->setPLCIP({QStringLiteral("10.0.0.1"), QStringLiteral("255.0.0.0"),
                       QStringLiteral("10.0.0.254")});
        char frame[vl408::FrameBufferSize] = {};
        int length = 0;
        QCOMPARE(plc->getSendFrame(frame, length), 0);
        QCOMPARE(length, 0);
        QCOMPARE(plc->dealRcvData(frame, 0), int(SEND_ERROR));
        // The selected operation is kept by the model object itself, so it can be set and read
        // back with no library behind it.
        QCOMPARE(plc->setCommunicateType(COMM_RUN), 1);
        QCOMPARE(plc->communicateType(), int(COMM_RUN));
        QVERIFY(!plc->isPLCRun());
        // The 0 tells that no library took the switch; with the library loaded the same member
        // returns 1, as faultTableAndLanguage checks.
        QCOMPARE(plc->setDiagnosis(true), 0);
        QCOMPARE(plc->faultTable().size(), 17); // the table is built all the same
    }

    void preparationMembersLeaveTheSelectedOperation()
    {
        PlcScope scope(linktest::fakeLibraryFolder(), QStringLiteral("RZ30"));
        specificPLC *plc = scope.plc();
        QVERIFY2(plc->isLibraryLoaded(), qPrintable(plc->libraryError()));
        // Selected before the record is cleared, so that this call does not show up in the list
        // compared below.
        plc->setCommunicateType(COMM_TEST);
        m_fake.clearCalls();
        // Each preparation member first tells the library its own operation (3, 8 and 9 in the
        // list below) and then hands over its data. The object's own communicateType must not
        // follow, or a prepared download would replace the operation the user selected.
        plc->setDownloadFile(4, QStringLiteral("/tmp/MachineCode.tmp"));
        plc->setClockRequest(QStringLiteral("CLEAR:1"));
        plc->setModificationFile(QStringLiteral("/tmp/m.tmp"));
        QCOMPARE(plc->communicateType(), int(COMM_TEST));
        // The comparison covers the order too. setModificationFile shares the entry point of
        // setDownloadFile and passes 0 where the download passes its pattern.
        QCOMPARE(m_fake.calls(),
                 QStringList({"setCommunicateType 3", "setMachineCodeFile 4 /tmp/MachineCode.tmp",
                              "setCommunicateType 8", "setPLCClock CLEAR:1", "setCommunicateType 9",
                              "setMachineCodeFile 0 /tmp/m.tmp"}));
    }

    void runStateFollowsMonitoredValues()
    {
        PlcScope scope(linktest::fakeLibraryFolder(), QStringLiteral("RZ30"));
        specificPLC *plc = scope.plc();
        QList<bool> told;
        PLC::setRunLabelHandler([&told](bool running) { told << running; });
        m_fake.clearCalls();
        // Only the low byte counts: 0x0101 has 1 there and means RUN, although the whole word is
        // not 1.
        m_fake.setRunWord(0x0101);
        qint32 values[4] = {};
        plc->getData(QStringLiteral("D"), 100, 4, values);
        // One getData for D makes two library calls, because the run word at SM 8000 is read ahead
        // of the requested values.
        QCOMPARE(m_fake.calls(), QStringList({"getData SM 8000 1", "getData D 100 4"}));
        plc->refreshRunState();
        m_fake.setRunWord(2); // low byte 2 is not RUN
        plc->refreshRunState();
        plc->refreshRunState();
        // The getData and the three refreshes lead to just two calls of the handler: true for
        // 0x0101 and false for 2. The last refresh finds the same state and stays silent.
        QCOMPARE(told, QList<bool>({true, false}));
        QVERIFY(!plc->runFlag());
    }

    void dispatch_data()
    {
        QTest::addColumn<QStringList>("report");
        // An empty signal name means that none of the watched signals may be emitted for the
        // report.
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QStringList>("emitted");
        const QStringList none;
        QTest::newRow("ip info") << QStringList{"Read IP Info", "1.2.3.4"} << "readIpInfo"
                                 << QStringList{"Read IP Info", "1.2.3.4"};
        QTest::newRow("signal read") << QStringList{"Signal Read", "D0=1"} << "signalReadData"
                                     << QStringList{"Signal Read", "D0=1"};
        QTest::newRow("update rom")
            << QStringList{"Update Rom", "50%"} << "updateRom" << QStringList{"Update Rom", "50%"};
        // The heading is taken off and the two values are passed on. With a single value, as in
        // the next row, nothing is emitted.
        QTest::newRow("module data") << QStringList{"Module offline data", "a", "b"}
                                     << "moduleOfflineData" << QStringList{"a", "b"};
        QTest::newRow("module data too short")
            << QStringList{"Module offline data", "a"} << "" << none;
        QTest::newRow("old plc") << QStringList{"Old PLC", "pw"} << "passwordInfo"
                                 << QStringList{"pw"};
        QTest::newRow("old plc alone") << QStringList{"Old PLC"} << "" << none;
        QTest::newRow("fault diagnosis") << QStringList{"Fault Diagnosis", "0", "0"}
                                         << "faultDiagnosisData" << QStringList{"0", "0"};
        // The heading is dropped here as well. Two values pass as they are, while a single one
        // passes as Flag:3 but not as a bare 3.
        QTest::newRow("monitor data")
            << QStringList{"MonitorData", "1", "2"} << "monitorPdoData" << QStringList{"1", "2"};
        QTest::newRow("monitor flag")
            << QStringList{"MonitorData", "Flag:3"} << "monitorPdoData" << QStringList{"Flag:3"};
        QTest::newRow("monitor no flag") << QStringList{"MonitorData", "3"} << "" << none;
        QTest::newRow("monitor alone") << QStringList{"MonitorData"} << "" << none;
        // The heading only sets replyLengthUnknown, which dispatch() checks for both rows;
        // currentStatus gets the rest of the report if there is any.
        QTest::newRow("length unknown alone")
            << QStringList{"Rcv Data Length Unknow"} << "" << none;
        QTest::newRow("length unknown and text")
            << QStringList{"Rcv Data Length Unknow", "x"} << "currentStatus" << QStringList{"x"};
        // A report whose first text has no handling of its own goes to currentStatus whole, first
        // text included.
        QTest::newRow("progress") << QStringList{"Begin to write!"} << "currentStatus"
                                  << QStringList{"Begin to write!"};
        QTest::newRow("identity") << QStringList{"PLC Version", "RZ30", "v1.35", "T", "32"} << ""
                                  << none;
    }
    void dispatch()
    {
        QFETCH(QStringList, report);
        QFETCH(QString, signal);
        QFETCH(QStringList, emitted);
        PlcScope scope(linktest::fakeLibraryFolder(), QStringLiteral("RZ30"));
        specificPLC *plc = scope.plc();
        const char *sigs[] = {
            SIGNAL(currentStatus(QStringList)),      SIGNAL(readIpInfo(QStringList)),
            SIGNAL(signalReadData(QStringList)),     SIGNAL(updateRom(QStringList)),
            SIGNAL(moduleOfflineData(QStringList)),  SIGNAL(passwordInfo(QString)),
            SIGNAL(faultDiagnosisData(QStringList)), SIGNAL(monitorPdoData(QStringList))};
        // QSignalSpy is a QObject and can be neither copied nor moved, so the vector holds
        // pointers.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const char *s : sigs)
            spies.push_back(std::make_unique<QSignalSpy>(plc, s));
        m_fake.script(report, READ_OK);
        char reply[4] = {};
        QCOMPARE(plc->dealRcvData(reply, 1), int(READ_OK));
        int total = 0;
        for (size_t i = 0; i < spies.size(); ++i) {
            QSignalSpy &spy = *spies[i];
            total += spy.count();
            // The SIGNAL macro puts a digit in front of the signature, hence the + 1. From
            // "2readIpInfo(QStringList)" this leaves "readIpInfo", which can be compared with the
            // column.
            const QString name = QString::fromLatin1(sigs[i] + 1).section('(', 0, 0);
            if (name != signal)
                continue;
            QCOMPARE(spy.count(), 1);
            const QVariant arg = spy.first().first();
            // passwordInfo carries a single QString and the other signals a list. The single text
            // is wrapped so that both kinds compare with the same column.
            QCOMPARE(arg.type() == QVariant::String ? QStringList{arg.toString()}
                                                    : arg.toStringList(),
                     emitted);
        }
        // The sum over all spies catches a second signal emitted beside the expected one.
        QCOMPARE(total, signal.isEmpty() ? 0 : 1);
        QCOMPARE(plc->replyLengthUnknown(),
                 report.first() == QLatin1String("Rcv Data Length Unknow"));
    }

    void identityAndFlags()
    {
        PlcScope scope(linktest::fakeLibraryFolder(), QStringLiteral("RZ30"));
        specificPLC *plc = scope.plc();
        char reply[4] = {};
        m_fake.script({"PLC Version", "RZ30", "v1.35", "RZ30", "32"}, COMM_OK);
        QCOMPARE(plc->dealRcvData(reply, 1), int(COMM_OK));
        m_fake.script({"PLC Version", "RZ10", "v1.00", "RZ10"}, COMM_OK); // too short: ignored
        plc->dealRcvData(reply, 1);
        QCOMPARE(QStringList({plc->connectedModel(), plc->connectedVersion(),
                              plc->connectedTypeName(), plc->connectedPoints()}),
                 QStringList({"RZ30", "v1.35", "RZ30", "32"}));

        // The surplus blanks are deliberate: the number must still be found as 32.
        m_fake.script({"PWD  32 "}, READ_OK);
        plc->dealRcvData(reply, 1);
        QCOMPARE(plc->pwdFlag(), 1);
        m_fake.script({"PWD 31"}, READ_OK);
        plc->dealRcvData(reply, 1);
        QCOMPARE(plc->pwdFlag(), 0);
        m_fake.script({"PWD 96"}, READ_OK);
        plc->dealRcvData(reply, 1);
        m_fake.script({"PLC_HAS_NO_PASSWORD"}, READ_OK);
        plc->dealRcvData(reply, 1);
        QCOMPARE(plc->pwdFlag(), 0);

        m_fake.script({"Update Rom", "Restart PLC or not ?"}, READ_OK);
        plc->dealRcvData(reply, 1);
        QVERIFY(plc->restartRequested());
        // The restart request lasts for one reply, so any following report, here OVER, takes it
        // back.
        m_fake.script({"OVER"}, 12);
        QCOMPARE(plc->dealRcvData(reply, 1), 12); // an unknown result is passed on
        QVERIFY(!plc->restartRequested());

        // A flag set by a frame stays until the next reply.
        m_fake.setLengthUnknown(true);
        char frame[vl408::FrameBufferSize] = {};
        int length = 0;
        plc->getSendFrame(frame, length);
        m_fake.setLengthUnknown(false);
        // This second frame is built while the library reports a known length. It must not
        // overwrite the flag the first frame raised, since the reply to that one may still be on
        // its way; only dealRcvData clears it.
        plc->getSendFrame(frame, length);
        QVERIFY(plc->replyLengthUnknown());
        plc->dealRcvData(reply, 1);
        QVERIFY(!plc->replyLengthUnknown());
    }

    void faultCondensing_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("describe");
        // Builds a full report of 17 values, as many as the fault table has rows, all "0" except
        // the given positions. {{1, "4"}} yields 0, 4, 0 and so on.
        const auto report = [](std::initializer_list<std::pair<int, QString>> set) {
            QStringList v;
            for (int i = 0; i < 17; ++i)
                v << QStringLiteral("0");
            for (const auto &p : set)
                v[p.first] = p.second;
            return v;
        };
        QTest::newRow("all zero") << "RZ50" << report({}) << 0 << 0 << "";
        // Entry 0 holds a code, not a fault number of its own. With 8066 there, the number 120 is
        // taken from entry 6; with 8062, as in the next row, the 5 in entry 2 is not reported.
        QTest::newRow("ladder via entry 0")
            << "RZ50" << report({{0, "8066"}, {6, "120"}}) << 2 << 120 << "Ladder diagram error";
        QTest::newRow("entry 0 other code")
            << "RZ50" << report({{0, "8062"}, {2, "5"}}) << 0 << 0 << "";
        QTest::newRow("latch") << "RZ52" << report({{8, "7"}}) << 3 << 7 << "Operation error latch";
        QTest::newRow("hardware") << "RZ60" << report({{1, "4"}}) << 1 << 4 << "PLC hardware error";
        QTest::newRow("COM1") << "RZ50" << report({{13, "9"}}) << 3 << 9
                              << "[COM1]Serial communication error";
        QTest::newRow("vendor") << "RZ50" << report({{16, "301"}}) << 3 << 301
                                << "Slave 3 vendor ID mismatch";
        // The hundreds give the slave and the last digit the detail: 1202 / 100 = 12 and 1202 % 10
        // = 2, so slave 12 has a product code mismatch.
        QTest::newRow("slave 12 product")
            << "RZ50" << report({{16, "1202"}}) << 3 << 1202 << "Slave 12 product code mismatch";
        // The last digit tells the fault, as the error-code help reads it: 305 is no
        // vendor ID fault, 311 is slave 3's.
        QTest::newRow("detail 5") << "RZ50" << report({{16, "305"}}) << 3 << 305
                                  << "EtherCAT error";
        QTest::newRow("slave 3 vendor, tens digit set")
            << "RZ50" << report({{16, "311"}}) << 3 << 311 << "Slave 3 vendor ID mismatch";
        QTest::newRow("slave 12 product, tens digit set")
            << "RZ50" << report({{16, "1252"}}) << 3 << 1252 << "Slave 12 product code mismatch";
        QTest::newRow("product") << "RZ50" << report({{16, "302"}}) << 3 << 302
                                 << "Slave 3 product code mismatch";
        // Numbers 1 and 2 without hundreds name no slave. They speak of the slave count, although
        // the same last digits mean vendor and product once a slave is given.
        QTest::newRow("fewer slaves") << "RZ50" << report({{16, "1"}}) << 3 << 1
                                      << "current slaves are less than configured slaves";
        QTest::newRow("more slaves") << "RZ50" << report({{16, "2"}}) << 3 << 2
                                     << "current slaves are more than configured slaves";
        QTest::newRow("other EtherCAT")
            << "RZ50" << report({{16, "307"}}) << 3 << 307 << "EtherCAT error";
        // Two entries are set but one result comes out: the 1 of entry 16 at level 3 replaces the
        // 4 of entry 1 at level 1.
        QTest::newRow("later row wins") << "RZ50" << report({{1, "4"}, {16, "1"}}) << 3 << 1
                                        << "current slaves are less than configured slaves";
        // Values that the report does not reach are left out of the condensing; the two that are
        // there still give a result.
        QTest::newRow("short report")
            << "RZ50" << QStringList{"0", "6"} << 1 << 6 << "PLC hardware error";
        QTest::newRow("not a number") << "RZ50" << report({{1, "x"}}) << 0 << 0 << "";
    }
    void faultCondensing()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, values);
        PlcScope scope(linktest::fakeLibraryFolder(), model);
        specificPLC *plc = scope.plc();
        // Builds the fault table for the model; a report handled before this call would be
        // condensed to no fault, whatever its values.
        plc->setDiagnosis(true);
        QSignalSpy spy(plc, SIGNAL(faultCode(int, int, QString)));
        m_fake.script(QStringList{"Fault Diagnosis"} + values, READ_OK);
        char reply[4] = {};
        plc->dealRcvData(reply, 1);
        // The first report of a watch is signalled even when it holds no fault, so the all-zero
        // row also expects one signal, with 0, 0 and an empty text.
        QCOMPARE(spy.count(), 1);
        QFETCH(int, level);
        QFETCH(int, number);
        QFETCH(QString, describe);
        QCOMPARE(spy.first().at(0).toInt(), level);
        QCOMPARE(spy.first().at(1).toInt(), number);
        QCOMPARE(spy.first().at(2).toString(), describe);
        plc->dealRcvData(reply, 1); // the same state again says nothing
        QCOMPARE(spy.count(), 1);
    }

    // Diagnosis switched on again (monitoring restarted) shows the controller's state
    // anew, though it is the state the last watch ended on; within a watch a repeated
    // state says nothing.
    void newWatchShowsTheStateAgain()
    {
        PlcScope scope(linktest::fakeLibraryFolder(), QStringLiteral("RZ50"));
        specificPLC *plc = scope.plc();
        QSignalSpy spy(plc, SIGNAL(faultCode(int, int, QString)));
        const QStringList fault = QStringList{"Fault Diagnosis", "0", "4"};
        char reply[4] = {};
        for (int watch = 0; watch < 2; ++watch) {
            plc->setDiagnosis(true);
            m_fake.script(fault, READ_OK);
            plc->dealRcvData(reply, 1);
            m_fake.script(fault, READ_OK);
            plc->dealRcvData(reply, 1);
            plc->setDiagnosis(false);
            // Two equal reports give one signal in each round. takeFirst below empties the spy, so
            // the count is 1 again in the second round only if the new watch signalled anew.
            QCOMPARE(spy.count(), 1);
            QCOMPARE(spy.takeFirst(), QVariantList({1, 4, QString("PLC hardware error")}));
        }
    }

    void faultTableAndLanguage()
    {
        PlcScope scope(linktest::fakeLibraryFolder(), QStringLiteral("RZ60"));
        specificPLC *plc = scope.plc();
        QSignalSpy spy(plc, SIGNAL(faultCode(int, int, QString)));
        char reply[4] = {};
        // Before the first setDiagnosis there is no table to condense with.
        m_fake.script({"Fault Diagnosis", "0", "4"}, READ_OK);
        plc->dealRcvData(reply, 1);
        QCOMPARE(spy.takeFirst(), QVariantList({0, 0, QString()}));

        // Switching diagnosis off builds the table too, so the call matters here for its side
        // effect and not for the switch.
        QCOMPARE(plc->setDiagnosis(false), 1);
        const QList<FaultCodeEntry> table = plc->faultTable();
        QCOMPARE(table.size(), 17);
        QCOMPARE(table.first().code, QStringLiteral("8060"));
        QCOMPARE(table.last().code, QStringLiteral("8461"));
        QCOMPARE(table.at(10).level, 3);
        // In Chinese: the table's own column, and the translation of the built-in texts.
        const int saved = currentLanguage();
        setCurrentLanguage(1);
        QTranslator chinese;
        QVERIFY(chinese.load(QStringLiteral(":/translations/zh_cn.qm")));
        QCoreApplication::installTranslator(&chinese);
        // The 302 stands at position 16 after the heading, the EtherCAT entry: slave 3, product
        // code. The 305 of the next report falls back to the general text.
        m_fake.script({"Fault Diagnosis", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                       "0", "0", "0", "0", "0", "302"},
                      READ_OK);
        plc->dealRcvData(reply, 1);
        m_fake.script({"Fault Diagnosis", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                       "0", "0", "0", "0", "0", "305"},
                      READ_OK);
        plc->dealRcvData(reply, 1);
        // Language and translator are global, so they are put back before the comparisons: a
        // failing QCOMPARE leaves the method at once and would otherwise carry Chinese into later
        // tests.
        QCoreApplication::removeTranslator(&chinese);
        setCurrentLanguage(saved);
        QCOMPARE(spy.takeFirst().at(2).toString(), QString::fromUtf8("从站3产品代码不匹配"));
        QCOMPARE(spy.takeFirst().at(2).toString(), QString::fromUtf8("EtherCAT错误"));

        // Outside the RZ50 series the report is passed on without condensing.
        plc->setModel(QStringLiteral("NONE"), QString());
        QSignalSpy data(plc, SIGNAL(faultDiagnosisData(QStringList)));
        m_fake.script({"Fault Diagnosis", "0", "9"}, READ_OK);
        plc->dealRcvData(reply, 1);
        // Both earlier signals were taken out of the spy above, so 0 means that this report
        // produced no faultCode at all.
        QCOMPARE(spy.count(), 0);
        QCOMPARE(data.count(), 1);
    }
};

// The Q_OBJECT class is defined in a source file, so its moc output has to be included after the
// class.
TV_TEST_CLASS(TestPlcBinding)
#include "tst_binding.moc"
