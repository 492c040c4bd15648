// The download, upload and verify jobs on their own: typed parameters in, the emulator
// on the other side of the real protocol library, progress and one result out, and not
// a widget in sight.
#include "commonfunctions.h"
#include "communication.h"
#include "controller.h"
#include "nullsectionsink.h"
#include "insmodule.h"
#include "linksettings.h"
#include "emulatorlink.h"
#include "linktest.h"
#include "plcadminjobs.h"
#include "plcclockjob.h"
#include "plcdiagnosisjob.h"
#include "plcoldpasswordjob.h"
#include "plcpasswordcheckjob.h"
#include "plcpasswordclearjob.h"
#include "plcpasswordjob.h"
#include "plc.h"
#include "plcreadjob.h"
#include "plcwritejob.h"
#include "project.h"
#include "scramble.h"
#include "scriptedinteraction.h"
#include "tcpemulator.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "uploadresult.h"
#include "uploadsections.h"
#include "vl408/vl408types.h"
#include "vl408/vl408variable.h"

#include <QApplication>
#include <QDataStream>
#include <QTcpSocket>
#include <QRandomGenerator>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace vl408;
using linktest::FastTimings;
using tvemu::Controller;
using tvemu::ControllerConfig;
using tvemu::Fault;

namespace {

const QStringList Program{"LD X0", "OUT Y0", "MOV K100 D10", "LD M100", "OUT T0 K100", "END"};

// A project of model whose controller model object knows the connected firmware.
class JobScope
{
public:
    JobScope(const QString &model, const QString &version)
    {
        project::destroyInstance();
        m_plc = std::make_unique<linktest::PlcScope>(linktest::realLibraryFolder(), model);
        specificPLC *plc = specificPLC::instance();
        plc->setModel(model, QStringLiteral("RZ series/") + model);
        plc->setConnectedIdentity(model, version, model, QStringLiteral("32"));
        project::createInstance();
        insModule::create();
        insModule::instance()->loadInstructionTable();
    }
    ~JobScope()
    {
        insModule::destroy();
        project::destroyInstance();
        m_plc.reset();
    }

private:
    tvtest::TempHome m_home;
    std::unique_ptr<linktest::PlcScope> m_plc;
};

// Records what a job reports.
struct Follower
{
    explicit Follower(PlcJob &job)
        : finished(&job, &PlcJob::finished)
    {
        QObject::connect(&job, &PlcJob::progressed, &job, [this](const PlcJobProgress &p) {
            if (!p.resultLine.isEmpty())
                results << p.resultLine;
            if (p.remainingSteps >= 0)
                remaining = p.remainingSteps;
        });
    }
    QSignalSpy finished;
    QStringList results;
    int remaining = -1;
};

// Answers with the given reply and counts the questions.
class Answers : public PlcJobDelegate
{
public:
    explicit Answers(bool yes)
        : m_yes(yes)
    {}
    void warn(const QString &, const QString &text) override { warnings << text; }
    bool confirm(Question q) override
    {
        questions << q;
        return m_yes;
    }
    QStringList warnings;
    QList<Question> questions;

private:
    bool m_yes;
};

// Answers the password questions in turn: a text is typed, an empty one cancels; records
// the notices between them.
class PasswordAnswers : public PlcJobDelegate
{
public:
    explicit PasswordAnswers(const QStringList &typed)
        : m_typed(typed)
    {}
    void warn(const QString &, const QString &text) override { warnings << text; }
    bool confirm(Question) override { return true; }
    bool askPassword(QString &typed) override
    {
        ++asked;
        if (m_typed.isEmpty() || m_typed.first().isEmpty())
            return false;
        typed = m_typed.takeFirst();
        return true;
    }
    void notify(Notice notice) override { notices << notice; }
    int asked = 0;
    QList<Notice> notices;
    QStringList warnings;

private:
    QStringList m_typed;
};

} // namespace

Q_DECLARE_METATYPE(QList<PlcJobDelegate::Notice>)

class TestPlcJobs : public QObject
{
    Q_OBJECT
    Controller m_controller;
    tvemu::TcpEmulator m_server{&m_controller};
    QList<int> m_failures;

    communication *connectTo(const QString &model, const QString &version)
    {
        ControllerConfig cfg;
        cfg.model = model;
        cfg.firmware = version;
        cfg.capacitySteps = 16000;
        cfg.annotationBlocks = 2;
        m_controller.reset(cfg);
        communication *link = communication::createInstance();
        communication::setConnectFailHandler([this](int code) { m_failures << code; });
        const quint16 port = m_server.port();
        tvlink::setEthernetTargetProvider([port](QString &ip, int &p) {
            ip = QStringLiteral("127.0.0.1");
            p = port;
        });
        link->setLinkType(4);
        specificPLC *plc = specificPLC::instance();
        plc->setSystemParameter(plc->defaultSystemParameter());
        plc->setPasswordToWrite(linktest::noPassword());
        return link->testConnection() ? link : nullptr;
    }

    // Runs a prepared job to its end and lets the link's thread go.
    static bool runToEnd(PlcJob &job, Follower &f, communication *link)
    {
        const bool ended = f.finished.count() == 1 || f.finished.wait(tvtest::scaledMs(30000));
        return linktest::waitForEnd(link) && ended && f.finished.count() == 1;
    }

    static PlcJobResult resultOf(const Follower &f)
    {
        return f.finished.value(0).value(0).value<PlcJobResult>();
    }

    QStringList uploaded(const QString &path)
    {
        UploadedProgram read;
        NullSink sink;
        if (!readUploadResult(path, specificPLC::instance()->isRZ50Series(), read, sink))
            return {QStringLiteral("<unreadable>")};
        return read.instructions;
    }

    // A register written as the write dialog does while monitoring: D300 takes 12345 on
    // a monitored D100. Succeeded once the controller holds it with monitoring going on;
    // failed when the write was refused or monitoring ended. A fault-free run must
    // succeed; under a fault, an outcome that never comes is a failure of the test.
    PlcJobResult writeWhileMonitoring(communication *link, bool faulted)
    {
        specificPLC *plc = specificPLC::instance();
        QSignalSpy refused(plc, &PLC::registerWriteRefused);
        plc->setCommunicateType(COMM_MONITOR);
        VARIABLE watched;
        watched.name = QStringLiteral("D");
        watched.number = 100;
        watched.count = 1;
        QList<VARIABLE> list{watched};
        plc->addrMerge(list);
        link->monitorOnLine();
        unsigned char value[4] = {0x39, 0x30, 0, 0};
        plc->setData(QStringLiteral("D"), 300, 1, value);
        const auto written = [this] { return m_controller.device("D", 300) == 12345; };
        const auto failed = [&] {
            return !refused.isEmpty() || !m_failures.isEmpty() || !link->isRunning();
        };
        QTest::qWaitFor([&] { return written() || failed(); }, tvtest::waitMs());
        // Monitoring that goes on after the write keeps its word for a few more rounds.
        const int frames = m_controller.receivedFrames().size();
        if (written())
            QTest::qWaitFor(
                [&] { return failed() || m_controller.receivedFrames().size() >= frames + 6; },
                tvtest::waitMs());
        const bool ok = written() && !failed();
        link->stopThread();
        linktest::waitForEnd(link);
        if (ok)
            return PlcJobResult::success();
        if (failed() || !faulted)
            return PlcJobResult::failure(QString(), QStringLiteral("not written"));
        return PlcJobResult::failure(QString(), QStringLiteral("neither written nor told"));
    }

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }
    void cleanupTestCase()
    {
        tvlink::setEthernetTargetProvider({});
        communication::setConnectFailHandler({});
    }
    void init() { m_failures.clear(); }
    // The jobs never make a widget, whatever they did.
    void cleanup() { QVERIFY(QApplication::allWidgets().isEmpty()); }

    // Download parameters, program and COM0 settings; read them back; verify the
    // program against the project and against a changed copy.
    void writeReadVerify_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("version");
        QTest::newRow("RZ30") << "RZ30"
                              << "v1.35";
        QTest::newRow("RZ52") << "RZ52"
                              << "v1.10";
    }
    void writeReadVerify()
    {
        QFETCH(QString, model);
        QFETCH(QString, version);
        FastTimings fast;
        JobScope scope(model, version);
        tvtest::ScriptedInteraction ui;
        communication *link = connectTo(model, version);
        QVERIFY(link);

        PlcWriteJob write;
        PlcWriteParameters w;
        w.folder = workFolder();
        w.parts = ParameterBit | ProgramBit | Com0ProtocolBit | Com0RtuBit;
        w.program = Program;
        w.programCapacity = 16000;
        write.setParameters(w);
        const PlcJobResult prepared = write.prepare();
        QVERIFY2(prepared.isOk(), qPrintable(prepared.message()));
        QCOMPARE(write.pattern(),
                 quint32(ParameterBit | ProgramBit | Com0ProtocolBit | Com0RtuBit));
        QCOMPARE(write.totalSteps(), 4);
        Follower wf(write);
        write.start();
        QVERIFY(write.isRunning());
        QVERIFY(runToEnd(write, wf, link));
        QVERIFY2(resultOf(wf).isOk(), qPrintable(resultOf(wf).message()));
        QCOMPARE(write.ending(), PlcWriteJob::Completed);
        QCOMPARE(wf.remaining, 0);
        QCOMPARE(wf.results.size(), 4);
        QVERIFY(m_controller.writeCompleteCount() >= 2);
        QVERIFY(!write.isRunning());

        PlcReadJob read;
        PlcReadParameters r;
        r.folder = workFolder();
        r.parts = ParameterBit | ProgramBit;
        read.setParameters(r);
        QVERIFY(read.prepare().isOk());
        QCOMPARE(read.pattern(), quint32(ParameterBit | ProgramBit));
        Follower rf(read);
        read.start();
        QVERIFY(runToEnd(read, rf, link));
        QVERIFY(resultOf(rf).isOk());
        QCOMPARE(rf.remaining, 0);
        const QStringList back = uploaded(read.resultPath());
        QVERIFY2(compareProgramListings(Program, back), qPrintable(back.join('|')));

        PlcVerifyJob verify;
        r.parts = ProgramBit;
        QFile::remove(verify.resultPath());
        verify.setParameters(r);
        QVERIFY(verify.prepare().isOk());
        QCOMPARE(verify.totalSteps(), 1);
        Follower vf(verify);
        verify.start();
        QVERIFY(runToEnd(verify, vf, link));
        QVERIFY(resultOf(vf).isOk());
        const QStringList verified = uploaded(verify.resultPath());
        QVERIFY2(compareProgramListings(Program, verified), qPrintable(verified.join('|')));
        QStringList changed = Program;
        changed[1] = QStringLiteral("OUT Y1");
        QVERIFY(!compareProgramListings(changed, verified));
        QCOMPARE(m_failures, QList<int>());
        QVERIFY(ui.messageTexts().isEmpty());
    }

    // What cannot go is refused before anything is sent, with the message the user sees.
    void refusedBeforeSending_data()
    {
        QTest::addColumn<int>("parts");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("severity");
        QTest::addColumn<int>("memoryCapacity"); // of the system parameters; 0 as made
        QTest::newRow("nothing chosen")
            << 0 << 16000 << "No Settings are selected!" << int(PlcJobResult::Information) << 0;
        QTest::newRow("over the capacity")
            << int(ProgramBit) << 3
            << "Beyond the process capacity\nPlease add the program capacity or delete some "
               "instructions"
            << int(PlcJobResult::Warning) << 0;
        // The job checks what it sends, whoever started it.
        QTest::newRow("parameters the model does not take")
            << int(ParameterBit | ProgramBit) << 16000
            << "The system parameters do not fit the RZ30 model.\nMemory Capacity: 999999 "
               "(allowed 2000, 4000, 8000, 16000, 32000, 64000)\nPlease set them again in "
               "System Parameter."
            << int(PlcJobResult::Warning) << 999999;
    }
    void refusedBeforeSending()
    {
        QFETCH(int, parts);
        QFETCH(int, capacity);
        QFETCH(QString, message);
        QFETCH(int, severity);
        QFETCH(int, memoryCapacity);
        FastTimings fast;
        JobScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        tvtest::ScriptedInteraction ui;
        QVERIFY(connectTo(QStringLiteral("RZ30"), QStringLiteral("v1.35")));
        if (memoryCapacity > 0) {
            specificPLC *plc = specificPLC::instance();
            SystemParameter p = plc->defaultSystemParameter();
            p.capacity = memoryCapacity;
            plc->setSystemParameter(p);
        }
        m_controller.clearReceivedFrames();
        PlcWriteJob write;
        PlcWriteParameters w;
        w.folder = workFolder();
        w.parts = quint32(parts);
        w.program = Program;
        w.programCapacity = capacity;
        write.setParameters(w);
        const PlcJobResult r = write.prepare();
        QCOMPARE(r.code(), PlcJobResult::Failed);
        QCOMPARE(r.message(), message);
        QCOMPARE(int(r.severity()), severity);
        QCOMPARE(m_controller.receivedFrames(), QStringList());
        QVERIFY(ui.messageTexts().isEmpty());
    }

    // A program this firmware cannot take is refused as its image is written: the user is
    // warned, the parameters still go down, and the run ends not complete, naming it.
    void programRefusedByFirmwareEndsNotComplete()
    {
        FastTimings fast;
        JobScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.20"));
        tvtest::ScriptedInteraction ui;
        communication *link = connectTo(QStringLiteral("RZ30"), QStringLiteral("v1.20"));
        QVERIFY(link);
        PlcWriteJob write;
        Answers answers(true);
        write.setDelegate(&answers);
        PlcWriteParameters w;
        w.folder = workFolder();
        w.parts = ParameterBit | ProgramBit;
        w.program = QStringList{"MOV K100 SD8346", "MOV K10 SD8345", "ZRN X0 Y0 Y1", "END"};
        w.programCapacity = 16000;
        write.setParameters(w);
        const QString refusal = QStringLiteral("ZRN can not be used in RZ30 PLC v1.20 !");
        QVERIFY(write.prepare().isOk());
        QCOMPARE(answers.warnings, QStringList{refusal});
        QCOMPARE(write.pattern(), quint32(ParameterBit));
        Follower f(write);
        write.start();
        QVERIFY(runToEnd(write, f, link));
        const PlcJobResult r = resultOf(f);
        QCOMPARE(r.code(), PlcJobResult::Failed);
        QCOMPARE(r.message(),
                 QStringLiteral("The download is not complete:\nThe program was not written: ") +
                     refusal);
        QCOMPARE(f.results, QStringList{" Parameter write successful!"});
        QCOMPARE(m_controller.writeCompleteCount(), 1);

        // The next run of the same job, with a program the firmware takes, is complete.
        answers.warnings.clear();
        w.program = Program;
        write.setParameters(w);
        QVERIFY(write.prepare().isOk());
        QCOMPARE(write.pattern(), quint32(ParameterBit | ProgramBit));
        Follower again(write);
        write.start();
        QVERIFY(runToEnd(write, again, link));
        QVERIFY2(resultOf(again).isOk(), qPrintable(resultOf(again).message()));
        QCOMPARE(answers.warnings, QStringList());
    }

    // Data blocks of a device the controller takes none of are left out of the frames; the
    // others go down, and the run ends not complete, naming the blocks left out.
    void dataBlocksLeftOutEndNotComplete()
    {
        FastTimings fast;
        JobScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        tvtest::ScriptedInteraction ui;
        communication *link = connectTo(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        QVERIFY(link);
        PlcWriteJob write;
        PlcWriteParameters w;
        w.folder = workFolder();
        w.parts = DataBlockBit;
        w.dataBlocks = {{QStringLiteral("D"), 100, 100, {7}},
                        {QStringLiteral("SD"), 8013, 8013, {24}},
                        {QStringLiteral("D"), 200, 201, {5, 6}}};
        write.setParameters(w);
        QVERIFY(write.prepare().isOk());
        Follower f(write);
        write.start();
        QVERIFY(runToEnd(write, f, link));
        const QString leftOut = QStringLiteral(
            "Data blocks not written (the controller takes no data block of these devices): "
            "SD8013");
        const PlcJobResult r = resultOf(f);
        QCOMPARE(r.code(), PlcJobResult::Failed);
        QCOMPARE(r.message(), QStringLiteral("The download is not complete:\n") + leftOut);
        QCOMPARE(f.results,
                 QStringList({QStringLiteral(" ") + leftOut, " Data block write successful!"}));
        QCOMPARE(f.remaining, 0);
        QCOMPARE(m_controller.device(QStringLiteral("D"), 100), qint64(7));
        QCOMPARE(m_controller.device(QStringLiteral("D"), 201), qint64(6));
    }

    // Transfers drawn at random (a fixed seed) with a fault drawn from the emulator's fault
    // script: each ends succeeded with the controller holding exactly what the same
    // transfer leaves it without the fault, or ends reported failed; none hangs. Writes,
    // register writes while monitoring and the warm start alike.
    void transfersTellTheTruthUnderFaults()
    {
        FastTimings fast;
        // A warm start waits a moment for the restart, and a bounded time for the answer.
        const int pause = PlcWarmStart::restartPauseMs, limit = PlcWarmStart::reconnectLimitMs;
        const auto restore = qScopeGuard([=] {
            PlcWarmStart::restartPauseMs = pause;
            PlcWarmStart::reconnectLimitMs = limit;
        });
        PlcWarmStart::restartPauseMs = 20;
        PlcWarmStart::reconnectLimitMs = tvtest::scaledMs(3000);
        QRandomGenerator draw(0x7191);
        const QStringList models{"RZ30", "RZ50", "RZ60"};
        enum Op {
            WriteParameters,
            WriteProgram,
            WriteDataBlock,
            WriteEthernet,
            SetClock,
            WriteModules,
            WriteCams,
            WriteAxes,
            MonitorWrite,
            WarmStart,
            OpCount
        };
        const char *opNames[] = {"parameters", "program", "data block",
                                 "Ethernet",   "clock",   "modules",
                                 "cams",       "axes",    "register write while monitoring",
                                 "warm start"};
        // Replies that look valid but answer another request come twice as often: they are
        // the ones a transfer must not take for an answer. A value changed under a valid
        // checksum is noticed where the write reads back what it wrote.
        const QStringList kinds{"nak",         "silence",   "short",   "oversized", "foreign",
                                "foreign",     "checksum",  "drop",    "split",     "misdirected",
                                "misdirected", "reconnect", "altered", "altered"};
        const auto readsBack = [](Op op) {
            return op == WriteParameters || op == WriteProgram || op == WriteDataBlock;
        };
        struct Case
        {
            QString model;
            Op op;
            QString kind;
            bool lasting;
            quint32 at; // which frame of the fault-free run the fault hits
        };
        QList<Case> cases;
        for (int i = 0; i < 120; ++i) {
            QString model = models.at(int(draw.bounded(models.size())));
            Op op = Op(draw.bounded(int(OpCount)));
            if (op == SetClock && model == QLatin1String("RZ60"))
                op = WriteDataBlock;
            // Cam tables and axes are the RZ50's and RZ60's.
            if ((op == WriteCams || op == WriteAxes) && model == QLatin1String("RZ30"))
                model = QStringLiteral("RZ50");
            QString kind = kinds.at(int(draw.bounded(kinds.size())));
            if (kind == QLatin1String("altered") && !readsBack(op))
                kind = QStringLiteral("foreign");
            const bool lasting = draw.bounded(2) == 1;
            cases.append({model, op, kind, lasting, draw.generate()});
        }
        // The clock set's every frame with each link fault: the window between preset and
        // release is a few frames wide, too narrow for a random draw to be sure of it.
        for (const char *kind : {"silence", "drop", "reconnect", "foreign"})
            for (quint32 k = 0; k < 8; ++k)
                cases.append({QStringLiteral("RZ30"), SetClock, QLatin1String(kind), false, k});
        // A value changed in transit on each model, in each section a write reads back: in
        // its first frame and in one drawn.
        for (const QString &model : models)
            for (const Op op : {WriteParameters, WriteProgram, WriteDataBlock})
                for (const quint32 k : {quint32(0), draw.generate()})
                    cases.append({model, op, QStringLiteral("altered"), false, k});
        // The draw reaches every operation.
        QSet<int> drawn;
        for (const Case &c : qAsConst(cases))
            drawn << int(c.op);
        QCOMPARE(drawn.size(), int(OpCount));
        int failedRuns = 0, succeededRuns = 0;
        for (int round = 0; round < cases.size(); ++round) {
            const QString model = cases.at(round).model;
            const Op op = cases.at(round).op;
            const QString kind = cases.at(round).kind;
            const bool lasting = cases.at(round).lasting;
            const quint32 at = cases.at(round).at;
            // The fault hits a frame the operation sends, chosen from the fault-free run.
            QString fault;
            QString what;
            QString reference;
            for (const bool faulted : {false, true}) {
                JobScope scope(model, QStringLiteral("v1.35"));
                // A controller that went away listens again before the next round.
                QTcpSocket probe;
                TV_TRY_VERIFY2((probe.abort(),
                                probe.connectToHost(QHostAddress::LocalHost, m_server.port()),
                                probe.waitForConnected(tvtest::waitMs())),
                               qPrintable(what));
                probe.abort();
                communication *link = connectTo(model, QStringLiteral("v1.35"));
                QVERIFY2(link, qPrintable(what));
                m_failures.clear();
                specificPLC *plc = specificPLC::instance();
                m_controller.clearReceivedFrames();
                if (faulted) {
                    tvemu::Fault f;
                    QVERIFY(tvemu::parseFault(fault, f));
                    m_controller.addFault(f);
                }
                PlcJobResult result = PlcJobResult::success();
                if (op == WarmStart) {
                    result = PlcWarmStart::restart();
                    QVERIFY2(linktest::waitForEnd(link), qPrintable(what));
                } else if (op == MonitorWrite) {
                    result = writeWhileMonitoring(link, faulted);
                } else if (op == SetClock) {
                    PlcClockJob job;
                    Follower f(job);
                    job.setClock(QDate(2031, 12, 31), QTime(23, 59, 58));
                    QVERIFY2(runToEnd(job, f, link), qPrintable(what));
                    result = resultOf(f);
                } else {
                    PlcWriteJob write;
                    PlcWriteParameters w;
                    w.folder = workFolder();
                    w.programCapacity = 16000;
                    w.program = Program;
                    switch (op) {
                    case WriteParameters: w.parts = ParameterBit; break;
                    case WriteProgram: w.parts = ProgramBit; break;
                    case WriteDataBlock:
                        w.parts = DataBlockBit;
                        w.dataBlocks = {{QStringLiteral("D"), 100, 100, {7}},
                                        {QStringLiteral("D"), 200, 202, {5, 6, -2}}};
                        break;
                    case WriteModules:
                        w.parts = ModuleBit;
                        w.moduleRecords = {{0x0133, {1, 2, 3, 4}}, {0x0102, {}}};
                        break;
                    case WriteCams:
                        w.parts = CamBit;
                        w.camTables = {{{"0", "1", "0", "360.5", "100", "0", "1", "1"},
                                        {{"1", "1", "0", "0", "10", "0", "0", "1"}},
                                        {{"1", "2", "3", "4.5", "5"}}}};
                        break;
                    case WriteAxes: {
                        w.parts = AxisBit;
                        MenuPLCWriteImages::AxisRecord a;
                        a.ints1[0] = 1;
                        a.ints1[1] = 10000;
                        a.value = 5.5f;
                        for (int i = 0; i < 8; ++i)
                            a.ints2[i] = 100 * (i + 1);
                        a.flags[2] = true;
                        w.axisRecords = {a};
                        break;
                    }
                    default: {
                        w.parts = Eth1ModbusBit | Eth1AddressBit;
                        plc->setIPAddress1({"192.168.1.77", "255.255.255.0", "192.168.1.1"});
                        ProtocolConnections c;
                        c.master = 1;
                        c.monitor = 2;
                        plc->setProtocolConnections1(c, {});
                        break;
                    }
                    }
                    write.setParameters(w);
                    QVERIFY2(write.prepare().isOk(), qPrintable(what));
                    Follower f(write);
                    write.start();
                    QVERIFY2(runToEnd(write, f, link), qPrintable(what));
                    result = resultOf(f);
                }
                m_controller.clearFaults();
                QString state = m_controller.stateDigest();
                // Monitoring writes its own diagnosis request (1400h on the 16-bit families,
                // 00700000h on RZ60) when that round comes: whether the stop comes first is
                // timing, not the write's outcome, so those bytes are left out of the compare.
                if (op == MonitorWrite) {
                    QStringList lines = state.split(QLatin1Char('\n'));
                    QStringList kept;
                    for (const QString &cell : lines.first().split(QLatin1Char(' '))) {
                        bool ok = false;
                        const quint64 key =
                            cell.section(QLatin1Char('='), 0, 0).toULongLong(&ok, 16);
                        if (!ok || !((key >= 0x1400 && key < 0x1500) ||
                                     (key >= 0x700000 && key < 0x700100)))
                            kept << cell;
                    }
                    lines.first() = kept.join(QLatin1Char(' '));
                    state = lines.join(QLatin1Char('\n'));
                }
                if (!faulted) {
                    QVERIFY2(result.isOk(),
                             qPrintable(QStringLiteral("round %1: no fault").arg(round)));
                    reference = state;
                    // The n-th frame of that kind: its first characters, and the frames of
                    // the same beginning before it.
                    QStringList sent = m_controller.receivedFrames();
                    sent.removeAll(QStringLiteral("@<hidden>"));
                    QVERIFY(!sent.isEmpty());
                    // A changed value hits a write that carries data (elsewhere it changes
                    // nothing) and that a read can return: the program-area frame of the
                    // RZ10 to RZ40 class ("F7") has no read, so no read-back can show it.
                    QList<int> candidates;
                    for (int i = 0; i < sent.size(); ++i)
                        if (kind != QLatin1String("altered") ||
                            (sent.at(i).size() > 8 &&
                             Fault::inClass("{write}", sent.at(i).toLatin1()) &&
                             !sent.at(i).startsWith(QLatin1String("F7"))))
                            candidates << i;
                    QVERIFY2(!candidates.isEmpty(), qPrintable(what));
                    const int k = candidates.at(int(at % quint32(candidates.size())));
                    const QString match = sent.at(k).left(6);
                    int skip = 0;
                    for (int i = 0; i < k; ++i)
                        skip += sent.at(i).startsWith(match) ? 1 : 0;
                    fault = QStringLiteral("%1:%2:%3:%4:200")
                                .arg(kind, match)
                                .arg(skip)
                                .arg(lasting ? -1 : 1);
                    what = QStringLiteral("round %1: %2 %3 with %4")
                               .arg(round)
                               .arg(model, QLatin1String(opNames[op]), fault);
                    continue;
                }
                if (result.isOk()) {
                    ++succeededRuns;
                    QVERIFY2(state == reference,
                             qPrintable(what + QStringLiteral(": succeeded, but the controller "
                                                              "holds another state")));
                } else {
                    ++failedRuns;
                    QVERIFY2(result.code() == PlcJobResult::Failed, qPrintable(what));
                    QVERIFY2(result.message() != QLatin1String("neither written nor told"),
                             qPrintable(what + QStringLiteral(": the write went undone, "
                                                              "and nobody was told")));
                }
                // Whatever the end, a preset (SM8015 on) is followed by its release: the
                // clock is not left standing (unless the controller refuses the release).
                const QStringList frames = m_controller.receivedFrames();
                QVERIFY2(frames.lastIndexOf(QStringLiteral("E80F60")) >=
                             frames.lastIndexOf(QStringLiteral("E70F60")),
                         qPrintable(what + QStringLiteral(": the clock stands still")));
            }
        }
        // The draw reaches both ends.
        QVERIFY(failedRuns > 0);
        QVERIFY(succeededRuns > 0);
    }

    // A value the controller takes changed in transit, under a valid checksum, is found by
    // reading back what was written: the write ends failed and names the section. Without
    // the fault the same write succeeds.
    void readBackNamesWhatDiffers_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("parts");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("told");
        const QString parameters = QStringLiteral(
            "The system parameters read back from the PLC differ from those written.");
        const QString program =
            QStringLiteral("The program read back from the PLC differs from the program written.");
        QTest::newRow("RZ30 parameters")
            << "RZ30" << int(ParameterBit | ProgramBit) << "altered:{write}::1" << parameters;
        QTest::newRow("RZ50 parameters")
            << "RZ50" << int(ParameterBit) << "altered:E11000::1" << parameters;
        QTest::newRow("RZ30 program")
            << "RZ30" << int(ProgramBit) << "altered:E11805::1" << program;
        // The decoded listing does not show the changed constant: the pool does.
        QTest::newRow("RZ60 program, a constant of the pool")
            << "RZ60" << int(ProgramBit) << "altered:d70000::-1" << program;
        QTest::newRow("RZ52 program")
            << "RZ52" << int(ProgramBit) << "altered:{write}::-1" << program;
        QTest::newRow("RZ30 data blocks")
            << "RZ30" << int(DataBlockBit) << "altered:{write}::-1"
            << "The data blocks read back from the PLC differ from those written: D100, "
               "D200-D202";
    }
    void readBackNamesWhatDiffers()
    {
        QFETCH(QString, model);
        QFETCH(int, parts);
        QFETCH(QString, fault);
        QFETCH(QString, told);
        FastTimings fast;
        JobScope scope(model, QStringLiteral("v1.35"));
        communication *link = connectTo(model, QStringLiteral("v1.35"));
        QVERIFY(link);
        for (const bool faulted : {true, false}) {
            if (faulted) {
                Fault f;
                QVERIFY(tvemu::parseFault(fault, f));
                m_controller.addFault(f);
            }
            PlcWriteJob write;
            PlcWriteParameters w;
            w.folder = workFolder();
            w.parts = quint32(parts);
            w.program = Program;
            w.programCapacity = 16000;
            w.dataBlocks = {{QStringLiteral("D"), 100, 100, {7}},
                            {QStringLiteral("D"), 200, 202, {5, 6, -2}}};
            write.setParameters(w);
            QVERIFY(write.prepare().isOk());
            Follower f(write);
            write.start();
            QVERIFY(runToEnd(write, f, link));
            m_controller.clearFaults();
            const PlcJobResult r = resultOf(f);
            if (faulted) {
                QCOMPARE(r.code(), PlcJobResult::Failed);
                QCOMPARE(r.message(), QStringLiteral("The download is not complete:\n") + told);
            } else {
                QVERIFY2(r.isOk(), qPrintable(r.message()));
            }
        }
        QCOMPARE(m_failures, QList<int>());
    }

    // An RZ30 whose firmware takes no extension program (below v1.35) is not sent a program
    // that has one: the write fails and says the program was not written.
    void extensionProgramNeedsTheFirmware_data()
    {
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<bool>("taken");
        QTest::newRow("v1.20 refuses") << "v1.20" << false;
        QTest::newRow("v1.34 refuses") << "v1.34" << false;
        QTest::newRow("v1.35 takes it") << "v1.35" << true;
    }
    void extensionProgramNeedsTheFirmware()
    {
        QFETCH(QString, firmware);
        QFETCH(bool, taken);
        FastTimings fast;
        JobScope scope(QStringLiteral("RZ30"), firmware);
        communication *link = connectTo(QStringLiteral("RZ30"), firmware);
        QVERIFY(link);
        m_controller.clearReceivedFrames();
        PlcWriteJob write;
        PlcWriteParameters w;
        w.folder = workFolder();
        w.parts = ProgramBit;
        w.program = QStringList{"LD X0", "OUT Y0", "Extension_1", "LD X1", "OUT Y1", "END"};
        w.programCapacity = 16000;
        write.setParameters(w);
        QVERIFY(write.prepare().isOk());
        Follower f(write);
        write.start();
        QVERIFY(runToEnd(write, f, link));
        const PlcJobResult r = resultOf(f);
        QCOMPARE(r.code(), taken ? PlcJobResult::Succeeded : PlcJobResult::Failed);
        QCOMPARE(!m_controller.extensionFrames().isEmpty(), taken);
        QCOMPARE(m_controller.receivedFrames().filter(QRegularExpression("^E11805C")).isEmpty(),
                 !taken);
        if (!taken)
            QCOMPARE(r.message(), QStringLiteral("The download is not complete:\nProgram write "
                                                 "fails: the PLC firmware ") +
                                      firmware +
                                      QStringLiteral(" takes no extension program; the program "
                                                     "was not written!"));
    }

    // Port 1's Modbus settings with no monitoring connection, written over Ethernet: the
    // port's address and the stop-to-run reset are written all the same (the Modbus item
    // goes last), and the download ends complete, telling the link is gone.
    void modbusWithoutMonitoringWritesEverything_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("RZ30") << "RZ30";
        QTest::newRow("RZ50") << "RZ50";
    }
    void modbusWithoutMonitoringWritesEverything()
    {
        QFETCH(QString, model);
        FastTimings fast;
        JobScope scope(model, QStringLiteral("v1.35"));
        communication *link = connectTo(model, QStringLiteral("v1.35"));
        QVERIFY(link);
        specificPLC *plc = specificPLC::instance();
        plc->setIPAddress1({"192.168.1.77", "255.255.255.0", "192.168.1.1"});
        ProtocolConnections c;
        c.master = 1;
        c.slave = 2;
        c.monitor = 0;
        plc->setProtocolConnections1(c, {});
        PlcWriteJob write;
        PlcWriteParameters w;
        w.folder = workFolder();
        w.parts = ProgramBit | Eth1ModbusBit | Eth1AddressBit;
        w.program = Program;
        w.programCapacity = 16000;
        write.setParameters(w);
        QVERIFY(write.prepare().isOk());
        Follower f(write);
        write.start();
        QVERIFY(runToEnd(write, f, link));
        QCOMPARE(resultOf(f).code(), PlcJobResult::Succeeded);
        QCOMPARE(write.ending(), PlcWriteJob::EthernetModbusCut);
        QCOMPARE(m_controller.ethConnections(), QString("0021")); // no monitoring connection
        QCOMPARE(m_controller.network(1).value(0), QString("192.168.1.77"));
        const QStringList frames = m_controller.receivedFrames();
        QCOMPARE(frames.last(), QString("E82560")); // out of STOP again
        QCOMPARE(m_failures, QList<int>());
    }

    // An upload takes only the Ethernet sections the model has: the first port's Modbus
    // table on every model but the RZ15, the second port's on the RZ60 alone.
    void uploadTakesTheModelsSections_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("taken");
        const int base = ParameterBit | ProgramBit;
        QTest::newRow("RZ15") << "RZ15" << base;
        QTest::newRow("RZ30") << "RZ30" << int(base | Eth1ModbusBit);
        QTest::newRow("RZ50") << "RZ50" << int(base | Eth1ModbusBit);
        QTest::newRow("RZ52") << "RZ52" << int(base | Eth1ModbusBit);
        QTest::newRow("RZ60") << "RZ60" << int(base | Eth1ModbusBit | Eth2ModbusBit);
    }
    void uploadTakesTheModelsSections()
    {
        QFETCH(QString, model);
        QFETCH(int, taken);
        JobScope scope(model, QStringLiteral("v1.10"));
        PlcReadJob read;
        PlcReadParameters r;
        r.folder = workFolder();
        r.parts = ParameterBit | ProgramBit | Eth1ModbusBit | Eth2ModbusBit;
        read.setParameters(r);
        QVERIFY(read.prepare().isOk());
        QCOMPARE(read.pattern(), quint32(taken));
        QCOMPARE(read.totalSteps(), qPopulationCount(quint32(taken)));
    }

    // The data-block ranges of an upload go to the library in a request file; one that
    // cannot be written stops the upload before it starts, and says why.
    void unwritableUploadRequest()
    {
        JobScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        PlcReadJob read;
        PlcReadParameters r;
        r.folder = QDir(workFolder()).filePath(QStringLiteral("missing/folder"));
        r.parts = DataBlockBit;
        r.dataBlockRanges = {{QStringLiteral("D"), 0, 9}};
        read.setParameters(r);
        const PlcJobResult refused = read.prepare();
        QCOMPARE(refused.code(), PlcJobResult::Failed);
        QVERIFY2(refused.message().startsWith("The upload request DataBlock.tmp could not be "
                                              "written: "),
                 qPrintable(refused.message()));

        r.folder = workFolder();
        read.setParameters(r);
        QVERIFY(read.prepare().isOk());
        QFile request(QDir(workFolder()).filePath(QStringLiteral("DataBlock.tmp")));
        QVERIFY(request.open(QIODevice::ReadOnly));
        QDataStream in(&request);
        QString key, device;
        qint32 first = -1, last = -1;
        in >> key >> device >> first >> last;
        QCOMPARE(key, QString("Data Block"));
        QCOMPARE(device, QString("D"));
        QCOMPARE(first, 0);
        QCOMPARE(last, 9);
    }

    // The controller asks before it leaves RUN: no stops the download, which ends
    // cancelled with nothing written; yes lets it go on.
    void runToStopQuestion_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void runToStopQuestion()
    {
        QFETCH(bool, yes);
        FastTimings fast;
        // The link waits for the answer, however short its pause after the question.
        tvlink::timings().noFrameSleepMs = 1;
        JobScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        tvtest::ScriptedInteraction ui;
        communication *link = connectTo(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        QVERIFY(link);
        m_controller.setRunning(true);
        const int before = m_controller.writeCompleteCount();
        PlcWriteJob write;
        Answers answers(yes);
        write.setDelegate(&answers);
        PlcWriteParameters w;
        w.folder = workFolder();
        w.parts = ParameterBit | ProgramBit;
        w.askRunToStop = true;
        w.program = Program;
        w.programCapacity = 16000;
        write.setParameters(w);
        QVERIFY(write.prepare().isOk());
        QVERIFY(write.pattern() & AskRunToStopBit);
        Follower f(write);
        write.start();
        QVERIFY(runToEnd(write, f, link));
        QCOMPARE(answers.questions, QList<PlcJobDelegate::Question>{PlcJobDelegate::RunToStop});
        QCOMPARE(resultOf(f).code(), yes ? PlcJobResult::Succeeded : PlcJobResult::Cancelled);
        QCOMPARE(m_controller.writeCompleteCount() > before, yes);
    }

    // A controller that falls silent mid-download ends the job failed, and the link has
    // stopped; cancel ends a running job at once.
    void silenceFailsAndCancelStops()
    {
        FastTimings fast;
        JobScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        tvtest::ScriptedInteraction ui;
        communication *link = connectTo(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        QVERIFY(link);
        PlcWriteJob write;
        PlcWriteParameters w;
        w.folder = workFolder();
        w.parts = ParameterBit | ProgramBit;
        w.program = Program;
        w.programCapacity = 16000;
        write.setParameters(w);
        QVERIFY(write.prepare().isOk());
        m_controller.addFault(Fault(Fault::Silence, QByteArray("E11805C"), 1));
        Follower f(write);
        write.start();
        QVERIFY(runToEnd(write, f, link));
        QCOMPARE(resultOf(f).code(), PlcJobResult::Failed);
        QVERIFY(!link->isRunning());
        QVERIFY(!m_failures.isEmpty());
        m_controller.clearFaults();

        PlcReadJob read;
        PlcReadParameters r;
        r.folder = workFolder();
        r.parts = ParameterBit | ProgramBit;
        read.setParameters(r);
        QVERIFY(read.prepare().isOk());
        Follower rf(read);
        read.start();
        read.cancel();
        QCOMPARE(rf.finished.count(), 1);
        QCOMPARE(resultOf(rf).code(), PlcJobResult::Cancelled);
        QVERIFY(!link->isRunning());
        // Whatever the library still says belongs to the cancelled run.
        read.takeStatus({QStringLiteral("OVER")});
        QCOMPARE(rf.finished.count(), 1);
    }

    // The clock: read back as a date and time, written as one request.
    void clock()
    {
        FastTimings fast;
        JobScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        tvtest::ScriptedInteraction ui;
        communication *link = connectTo(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        QVERIFY(link);
        const int words[7] = {9, 5, 13, 15, 3, 24, 5}; // SD8013..SD8019
        for (int i = 0; i < 7; ++i)
            m_controller.setDevice("SD", 8013 + i, words[i]);
        PlcClockJob job;
        QSignalSpy read(&job, &PlcClockJob::clockRead);
        job.readClock();
        QVERIFY(read.count() == 1 || read.wait(tvtest::scaledMs(10000)));
        QCOMPARE(read.value(0).value(0).toDate(), QDate(2024, 3, 15));
        QCOMPARE(read.value(0).value(1).toTime(), QTime(13, 5, 9));
        QVERIFY(linktest::waitForEnd(link));

        Follower f(job);
        job.setClock(QDate(2031, 12, 31), QTime(23, 59, 58)); // a Wednesday
        QVERIFY(runToEnd(job, f, link));
        QVERIFY(resultOf(f).isOk());
        QCOMPARE(m_controller.clockWords().mid(3), QVector<quint16>({31, 12, 31, 3}));
    }

    // Fault diagnosis: the error registers read over and over, one request frame and
    // then the reads, until the job is stopped; a register set meanwhile shows in a
    // later list.
    void diagnosis()
    {
        FastTimings fast;
        JobScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        communication *link = connectTo(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        QVERIFY(link);
        // An error register counts while its relay is on.
        m_controller.setDevice("SM", 8061, 1);
        m_controller.setDevice("SD", 8061, 6101);
        m_controller.setDevice("SD", 8069, 12);
        m_controller.setRunning(true);
        PlcDiagnosisJob job;
        QSignalSpy read(&job, &PlcDiagnosisJob::errorsRead);
        Follower f(job);
        job.start();
        QVERIFY(job.isRunning());
        TV_TRY_VERIFY(read.count() >= 1);
        QCOMPARE(read.first().first().toStringList(),
                 QStringList({"0", "6101", "0", "0", "0", "0", "0", "0", "0", "12", "1", "0"}));
        m_controller.setDevice("SM", 8067, 1);
        m_controller.setDevice("SD", 8067, 6706);
        TV_TRY_COMPARE(read.last().first().toStringList().value(7), QString("6706"));
        QCOMPARE(f.finished.count(), 0);
        job.stop();
        QCOMPARE(f.finished.count(), 1);
        QVERIFY(resultOf(f).isOk());
        QVERIFY(!job.isRunning());
        QVERIFY(!link->isRunning());
        QCOMPARE(m_controller.receivedFrames().filter(QStringLiteral("E1014002E")).size(), 1);
        QCOMPARE(m_failures, QList<int>());

        // Started again, it reads again: the dialog pauses it around its other actions.
        const int before = read.count();
        job.start();
        TV_TRY_VERIFY(read.count() > before);
        job.stop();
        QCOMPARE(f.finished.count(), 2);
        QVERIFY(!link->isRunning());
        QCOMPARE(m_failures, QList<int>());

        // A job that goes while it reads takes the reading with it.
        {
            PlcDiagnosisJob gone;
            QSignalSpy goneRead(&gone, &PlcDiagnosisJob::errorsRead);
            gone.start();
            TV_TRY_VERIFY(goneRead.count() >= 1);
        }
        QVERIFY(!link->isRunning());
        QCOMPARE(m_failures, QList<int>());
    }

    // A stop in the middle of a poll, between two reads or while the link waits for a
    // reply: the job ends at once, succeeded, the link's thread is gone, nothing read
    // reaches anyone afterwards, the stop is no failure and the link is usable again.
    void diagnosisStoppedMidPoll_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("between reads") << false;
        QTest::newRow("waiting for a reply") << true;
    }
    void diagnosisStoppedMidPoll()
    {
        QFETCH(bool, silent);
        FastTimings fast;
        JobScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        communication *link = connectTo(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        QVERIFY(link);
        PlcDiagnosisJob job;
        QSignalSpy read(&job, &PlcDiagnosisJob::errorsRead);
        Follower f(job);
        job.start();
        TV_TRY_VERIFY(read.count() >= 1);
        if (silent) {
            m_controller.addFault(Fault(Fault::Silence, "E00179036", -1));
            const int frames = m_controller.receivedFrames().size();
            // A read has gone out since, and goes unanswered.
            TV_TRY_VERIFY(m_controller.receivedFrames().size() > frames);
        }
        job.stop();
        const int afterStop = read.count();
        QCOMPARE(f.finished.count(), 1);
        QCOMPARE(resultOf(f).code(), PlcJobResult::Succeeded);
        QVERIFY(!link->isRunning());
        // Lists the thread queued before it ended are delivered now, and dropped.
        QCoreApplication::processEvents();
        QCOMPARE(read.count(), afterStop);
        QCOMPARE(f.finished.count(), 1);
        QCOMPARE(m_failures, QList<int>());
        m_controller.clearFaults();
        QVERIFY(link->testConnection());
    }

    // A reply the protocol library cannot read is read again: one bad reply costs a
    // read. Replies that stay bad, and a reply that never completes (the link times out),
    // end the job failed (the link tells the user) without a list made of them; the link
    // is usable afterwards.
    void diagnosisMalformedReply_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("goesOn");
        const QList<QPair<QByteArray, int>> kinds{{"garbage", Fault::Garbage},
                                                  {"bad checksum", Fault::BadChecksum},
                                                  {"short", Fault::Short},
                                                  {"truncated", Fault::Truncated}};
        for (const auto &k : kinds) {
            QTest::newRow((k.first + " once").constData())
                << k.second << 1 << (k.second != Fault::Truncated);
            QTest::newRow((k.first + " always").constData()) << k.second << -1 << false;
        }
    }
    void diagnosisMalformedReply()
    {
        QFETCH(int, fault);
        QFETCH(int, count);
        QFETCH(bool, goesOn);
        FastTimings fast;
        JobScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        communication *link = connectTo(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        QVERIFY(link);
        m_controller.setDevice("SM", 8061, 1);
        m_controller.setDevice("SD", 8061, 6101);
        m_controller.setRunning(true);
        m_controller.addFault(Fault(Fault::Kind(fault), "E00179036", count));
        PlcDiagnosisJob job;
        QSignalSpy read(&job, &PlcDiagnosisJob::errorsRead);
        Follower f(job);
        job.start();
        const QStringList expected{"0", "6101", "0", "0", "0", "0", "0", "0", "0", "0", "1", "0"};
        if (goesOn) {
            TV_TRY_VERIFY(read.count() >= 1);
            job.stop();
            QCOMPARE(resultOf(f).code(), PlcJobResult::Succeeded);
            QCOMPARE(m_failures, QList<int>());
        } else {
            QVERIFY(f.finished.count() == 1 || f.finished.wait(tvtest::scaledMs(30000)));
            QCOMPARE(resultOf(f).code(), PlcJobResult::Failed);
            QVERIFY(!job.isRunning());
            QVERIFY(linktest::waitForEnd(link));
            QVERIFY(!m_failures.isEmpty());
        }
        for (const QList<QVariant> &list : qAsConst(read))
            QCOMPARE(list.first().toStringList(), expected);
        QVERIFY(!link->isRunning());
        m_controller.clearFaults();
        QVERIFY(link->testConnection());
    }

    // Storage: the chosen areas are cleared; a running controller is left alone.
    void storage()
    {
        FastTimings fast;
        JobScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        tvtest::ScriptedInteraction ui;
        communication *link = connectTo(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        QVERIFY(link);
        m_controller.setDevice("D", 5, 7);
        m_controller.setDevice("M", 3, 1);
        m_controller.setDevice("Y", 1, 1);
        PlcStorageJob job;
        PlcStorageParameters p;
        p.words = true;
        p.bits = true;
        job.setParameters(p);
        QCOMPARE(PlcStorageJob::storageRequest(p), QString("STORAGE:WORDBYTE"));
        m_controller.setRunning(true);
        const PlcJobResult refused = job.prepare();
        QCOMPARE(refused.message(), QString("Running, please stop running"));
        QCOMPARE(m_controller.device("D", 5), qint64(7));
        m_controller.setRunning(false);
        QVERIFY(job.prepare().isOk());
        Follower f(job);
        job.start();
        QVERIFY(runToEnd(job, f, link));
        QVERIFY(resultOf(f).isOk());
        QCOMPARE(m_controller.device("D", 5), qint64(0));
        QCOMPARE(m_controller.device("M", 3), qint64(0));
        QCOMPARE(m_controller.device("Y", 1), qint64(1));
    }

    // The password steps: the guarded-register question asks the controller (which has
    // no password yet); a change is taken and reported.
    void password()
    {
        FastTimings fast;
        JobScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.40"));
        tvtest::ScriptedInteraction ui;
        communication *link = connectTo(QStringLiteral("RZ30"), QStringLiteral("v1.40"));
        QVERIFY(link);
        m_controller.clearReceivedFrames();
        QVERIFY(!PlcPasswordJob::registersGuarded());
        QVERIFY(m_controller.receivedFrames().contains(QStringLiteral("@<hidden>")));

        PlcPasswordJob job;
        Follower f(job);
        job.start(PlcPasswordJob::Change, scramblePassword(QStringLiteral("1234")));
        QVERIFY(runToEnd(job, f, link));
        QVERIFY(resultOf(f).isOk());
        QCOMPARE(job.action(), PlcPasswordJob::Change);
        QVERIFY(!m_controller.passwords().value(Controller::PasswordKey).isEmpty());
    }

    // The check before a transfer on current firmware, against a controller holding the
    // password "ab": the download password's login, right or wrong; the typed password
    // unlocks, a wrong one is refused and asked again; cancel ends without a verdict.
    void passwordCheck_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("how");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("login"); // the download password handed over first
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<int>("loggedIn");
        QTest::addColumn<QList<PlcJobDelegate::Notice>>("notices");
        QTest::addColumn<QStringList>("sent");
        using N = QList<PlcJobDelegate::Notice>;
        const int W = PlcPasswordCheckJob::Write, R = PlcPasswordCheckJob::Read;
        const int Login = PlcPasswordCheckJob::Login, Zero = PlcPasswordCheckJob::ZeroLength;
        QTest::newRow("login, right password")
            << W << Login << "ab"
            << "ab" << QStringList() << 1 << 1 << N() << QStringList();
        QTest::newRow("login refused, typed wrong, then right")
            << W << Login << "ab"
            << "zz" << QStringList{"yy", "ab"} << 1 << 0 << N{PlcJobDelegate::PasswordRefused}
            << QStringList{"Urv_ViixXumo", scramblePassword("yy"), scramblePassword("ab")};
        QTest::newRow("login refused, prompt cancelled")
            << W << Login << "ab"
            << "zz" << QStringList{""} << -1 << 0 << N() << QStringList{"Urv_ViixXumo"};
        QTest::newRow("read, no password: extension query, go ahead")
            << R << Zero << ""
            << "" << QStringList() << 1 << 0 << N() << QStringList();
        QTest::newRow("write, no password")
            << W << Zero << ""
            << "" << QStringList() << 1 << 0 << N() << QStringList();
    }
    void passwordCheck()
    {
        QFETCH(int, mode);
        QFETCH(int, how);
        QFETCH(QString, held);
        QFETCH(QString, login);
        QFETCH(QStringList, typed);
        QFETCH(int, verdict);
        QFETCH(int, loggedIn);
        QFETCH(QList<PlcJobDelegate::Notice>, notices);
        QFETCH(QStringList, sent);
        FastTimings fast;
        JobScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.40"));
        communication *link = connectTo(QStringLiteral("RZ30"), QStringLiteral("v1.40"));
        QVERIFY(link);
        if (!held.isEmpty())
            m_controller.setPassword(Controller::PasswordKey, scramblePassword(held));
        if (!login.isEmpty())
            specificPLC::instance()->setTypePassword(4, scramblePassword(login));
        // As the main window does: the extension blocks are asked over the link.
        PlcPasswordCheckJob::setExtensionQuery([link] { link->passwordExtension(); });
        PasswordAnswers answers(typed);
        PlcPasswordCheckJob job{PlcPasswordCheckJob::Mode(mode)};
        job.setDelegate(&answers);
        QSignalSpy logins(&job, &PlcPasswordCheckJob::loggedIn);
        QStringList passwords;
        connect(&job, &PlcPasswordCheckJob::passwordSent, this,
                [&](const QString &p) { passwords << p; });
        QList<int> steps;
        connect(&job, &PlcJob::progressed, this, [&](const PlcJobProgress &p) { steps << p.step; });
        Follower f(job);
        job.start(how);
        const bool ended = runToEnd(job, f, link);
        PlcPasswordCheckJob::setExtensionQuery({});
        QVERIFY(ended);
        QCOMPARE(job.verdict(), verdict);
        QCOMPARE(resultOf(f).code(), verdict == 1  ? PlcJobResult::Succeeded
                                     : verdict < 0 ? PlcJobResult::Cancelled
                                                   : PlcJobResult::Failed);
        QCOMPARE(logins.count(), loggedIn);
        QCOMPARE(answers.notices, notices);
        QCOMPARE(passwords, sent);
        QCOMPARE(answers.asked, typed.size());
        QVERIFY(!job.isRunning());
        QVERIFY(m_failures.isEmpty());
        if (mode == PlcPasswordCheckJob::Read)
            QVERIFY(steps.contains(PlcPasswordCheckJob::ReadingExtensionBlocks));
        if (!typed.isEmpty() && !typed.last().isEmpty())
            QVERIFY(steps.contains(PlcPasswordCheckJob::Unlocking));
    }

    // A reply the protocol library cannot read ends the check with a failure (the link
    // reports it), never with a verdict, and the link is usable afterwards.
    void passwordCheckMalformedReply_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("garbage") << int(Fault::Garbage);
        QTest::newRow("bad checksum") << int(Fault::BadChecksum);
        QTest::newRow("short") << int(Fault::Short);
        QTest::newRow("truncated") << int(Fault::Truncated);
    }
    void passwordCheckMalformedReply()
    {
        QFETCH(int, fault);
        FastTimings fast;
        JobScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.40"));
        communication *link = connectTo(QStringLiteral("RZ30"), QStringLiteral("v1.40"));
        QVERIFY(link);
        m_controller.setPassword(Controller::PasswordKey, scramblePassword("ab"));
        m_controller.addFault(Fault(Fault::Kind(fault), "@06", -1));
        PasswordAnswers answers({"ab"});
        PlcPasswordCheckJob job(PlcPasswordCheckJob::Read);
        job.setDelegate(&answers);
        QSignalSpy shields(&job, &PlcPasswordCheckJob::shieldsFound);
        Follower f(job);
        job.start(PlcPasswordCheckJob::ZeroLength);
        QVERIFY(runToEnd(job, f, link));
        m_controller.clearFaults();
        QCOMPARE(resultOf(f).code(), PlcJobResult::Failed);
        QCOMPARE(job.verdict(), -1);
        QCOMPARE(answers.asked, 0);
        QVERIFY(!m_failures.isEmpty());
        // Only the all-clear sent at the start.
        QCOMPARE(shields.count(), 1);
        QVERIFY(link->testConnection());
    }

    // Removing the password on current firmware: none held; wrong, then right; cancel.
    void passwordClear_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("refusals");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("no password")
            << "" << QStringList() << int(PlcPasswordClearJob::NoPassword) << 0 << true;
        QTest::newRow("wrong twice, then right") << "ab" << QStringList{"x1", "x2", "ab"}
                                                 << int(PlcPasswordClearJob::Cleared) << 2 << true;
        QTest::newRow("cancelled")
            << "ab" << QStringList{""} << int(PlcPasswordClearJob::None) << 0 << false;
    }
    void passwordClear()
    {
        QFETCH(QString, held);
        QFETCH(QStringList, typed);
        QFETCH(int, outcome);
        QFETCH(int, refusals);
        QFETCH(bool, cleared);
        FastTimings fast;
        JobScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        communication *link = connectTo(QStringLiteral("RZ30"), QStringLiteral("v1.35"));
        QVERIFY(link);
        if (!held.isEmpty())
            m_controller.setPassword(Controller::PasswordKey, scramblePassword(held));
        PasswordAnswers answers(typed);
        PlcPasswordClearJob job;
        job.setDelegate(&answers);
        Follower f(job);
        job.start();
        QVERIFY(runToEnd(job, f, link));
        QCOMPARE(int(job.outcome()), outcome);
        QCOMPARE(resultOf(f).code(),
                 typed.contains(QString()) ? PlcJobResult::Cancelled : PlcJobResult::Succeeded);
        QCOMPARE(answers.notices.count(PlcJobDelegate::ClearRefused), refusals);
        QCOMPARE(answers.asked, typed.size());
        QCOMPARE(m_controller.passwords().value(Controller::PasswordKey).isEmpty(), cleared);
    }

    // Older firmware, step by step as the dialogs drive it: a new password on a controller
    // without one; a second one asks for the current; verification wrong, right and from
    // the kept password; a refused and a right clear. The project records each outcome.
    void olderProtocolPasswords()
    {
        FastTimings fast;
        JobScope scope(QStringLiteral("RZ30"), QStringLiteral("v1.20"));
        communication *link = connectTo(QStringLiteral("RZ30"), QStringLiteral("v1.20"));
        QVERIFY(link);
        project *p = project::instance();
        PlcOldPasswordJob job;
        const auto run = [&](PlcOldPasswordJob::Purpose purpose, PlcOldPasswordJob::Action action,
                             const QString &password) {
            PlcOldPasswordJob::Parameters parameters;
            parameters.purpose = purpose;
            parameters.action = action;
            parameters.password = password;
            job.start(parameters);
        };
        using J = PlcOldPasswordJob;

        run(J::SetPassword, J::CheckNew, QStringLiteral("12AB"));
        TV_TRY_VERIFY(!job.isRunning());
        QCOMPARE(job.outcome(), J::Succeeded);
        QCOMPARE(p->plcPasswordState(), 2);
        QCOMPARE(m_controller.passwords().value(Controller::PasswordKey),
                 scramblePassword(QStringLiteral("12AB")));

        run(J::SetPassword, J::CheckNew, QStringLiteral("34CD"));
        TV_TRY_VERIFY(!job.isRunning());
        QCOMPARE(job.outcome(), J::PasswordHeld);

        // Verification: the probe waits for the password; a wrong one is refused.
        run(J::VerifyPassword, J::Probe, QString());
        TV_TRY_COMPARE(job.outcome(), J::PasswordHeld);
        QVERIFY(job.isRunning());
        run(J::VerifyPassword, J::ReadWrite, QStringLiteral("FFFF"));
        TV_TRY_VERIFY(!job.isRunning());
        QCOMPARE(job.outcome(), J::Refused);
        QCOMPARE(p->plcPasswordState(), 2);
        run(J::VerifyPassword, J::ReadWrite, QStringLiteral("12AB"));
        TV_TRY_VERIFY(!job.isRunning());
        QCOMPARE(job.outcome(), J::Succeeded);
        QCOMPARE(p->plcPasswordState(), 1);
        QCOMPARE(p->plcPassword(), scramblePassword(QStringLiteral("12AB")));
        run(J::VerifyPassword, J::ReadWrite, QString()); // the kept password
        TV_TRY_VERIFY(!job.isRunning());
        QCOMPARE(job.outcome(), J::Succeeded);
        QVERIFY(PlcJob::lastExchangeSent());

        // A reply the older protocol cannot read: the controller does not support it.
        m_controller.addFault(Fault(Fault::Garbage, "@06", -1));
        run(J::VerifyPassword, J::ReadWrite, QString());
        TV_TRY_VERIFY(!job.isRunning());
        m_controller.clearFaults();
        QCOMPARE(job.outcome(), J::Unsupported);
        QCOMPARE(p->plcPasswordState(), 3);

        run(J::ClearPassword, J::Remove, QStringLiteral("FFFF"));
        TV_TRY_VERIFY(!job.isRunning());
        QCOMPARE(job.outcome(), J::Refused);
        QCOMPARE(p->plcPasswordState(), 3);
        run(J::ClearPassword, J::Remove, QStringLiteral("12AB"));
        TV_TRY_VERIFY(!job.isRunning());
        QCOMPARE(job.outcome(), J::Succeeded);
        QCOMPARE(p->plcPasswordState(), 0);
        QVERIFY(m_controller.passwords().value(Controller::PasswordKey).isEmpty());
        QVERIFY(linktest::waitForEnd(link));
    }
};

TV_TEST_CLASS(TestPlcJobs)
#include "tst_plcjobs.moc"
