// The operation modules driven in process: each talks to an emulated controller without
// a socket, so every frame and every reply can be checked exactly.
#include "commtest.h"
#include "plcfuncton.h"
#include "setplcclock.h"
#include "setplcip.h"
#include "testregistry.h"
#include "identificationrows.h"
#include "vl408driver.h"

#include <QTest>

using tvemu::Controller;
using tvemu::ControllerConfig;
using tvemu::Fault;

namespace {

// Builds the expected frame with the production textFrame: a start byte, the body, an end byte and
// two checksum characters. The checksum is the low byte of the sum of the body and the end byte
// (3) in upper-case hex: C02 gives 43+30+32+03 = A8. Since both sides of a comparison may use the
// same function, the tests also pin literal endings such as "FD".
QByteArray text(const char *body)
{
    return programCommunication::textFrame(body);
}

// Turns recorded frames back into readable bodies for comparison. A one-byte control frame goes
// through frameText, giving "<ENQ>" for instance; a text frame loses its start byte in front and
// three bytes behind (end byte and checksum), hence the size less 4. The checksum is therefore not
// covered by a comparison of bodies and has to be tested separately.
QStringList bodies(const Exchange &ex)
{
    QStringList out;
    for (const QByteArray &f : ex.frames)
        out.append(f.size() == 1 ? frameText(f) : QString::fromLatin1(f.mid(1, f.size() - 4)));
    return out;
}

// Sets just the three values that most identification tests vary; the rest of the configuration
// keeps its defaults. Tests needing a run state, capacity or raw identity word change the returned
// copy before building the Controller, as later changes to their copy are meant for the next one.
ControllerConfig controllerOf(const QString &model, const QString &firmware, int points)
{
    ControllerConfig c;
    c.model = model;
    c.firmware = firmware;
    c.points = points;
    return c;
}

// Adapts commtest to runInProcess, because its methods are called getSendData and dealData where
// the other modules have getSendFrame and dealRcvFrame. The object comes in by reference and keeps
// its state between runs, which the tests for restarting and for forgetting an earlier controller
// depend on.
Exchange runTest(commtest &t, Controller &c)
{
    return runInProcess(
        c, [&](char *b, int &l) { t.getSendData(b, l); },
        [&](char *r, int l, QStringList *lines) { return t.dealData(r, l, lines); });
}

// The identity lives in static members shared by all modules, so it outlives the test objects.
// Without clearing it, a test could pass on the version or model string left by the one before.
void clearIdentity()
{
    programCommunication::m_plcVersion.clear();
    programCommunication::m_oriplcInfo.clear();
}

} // namespace

// Drives commtest through its whole exchange of enquiry, identification, run state and parameters,
// and checks the report lines, the static identity and the restart after each end. Each run needs
// setPlcType first, since the project's model decides what counts as a match. As the Q_OBJECT
// classes sit in a .cpp file, the .moc include at the end is required for them to link.
class TestConnectionTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this slot after each test function and each data row, including those that
    // failed, so no row inherits an identity.
    void cleanup() { clearIdentity(); }

    void frameSequence()
    {
        Controller c(controllerOf("RZ30", "v1.35", 32));
        commtest t;
        t.setPlcType("RZ30", {});
        const Exchange ex = runTest(t, c);
        QCOMPARE(ex.result, int(COMM_OK));
        QCOMPARE(bodies(ex),
                 QStringList({"<ENQ>", "00E0202", "E0080DC06", "E008C0001", "E0180005C"}));
        // Compares the full frame, since bodies() has dropped the checksum; the next line then
        // pins the checksum itself as a literal, independent of textFrame. The sum here is 0x1FD,
        // of which FD is sent.
        QCOMPARE(ex.frames.at(2), text("E0080DC06"));
        QVERIFY(ex.frames.at(2).endsWith("FD"));
        QCOMPARE(ex.lines, QStringList({"PLC Version", "RZ30", "v1.35", "RZ30", "32"}));
        // A finished run leaves the module at its first step, so the same object can be used again
        // without being rebuilt. Asking for the next frame must give the one-byte enquiry.
        QCOMPARE(t.step(), 1);
        char buffer[8];
        int length = 0;
        t.getSendData(buffer, length);
        QCOMPARE(length, 1); // restarted at ENQ
    }

    // The reply to the second frame decides how the exchange goes on: an RZ50 is read at another
    // identification address (E00800206, not E0080DC06) and its parameters with the longer
    // E010000005C. The stored identity joins model and points with a hyphen, giving RZ50-24.
    void rz50GenerationReadsItsAddress()
    {
        Controller c(controllerOf("RZ50", "v1.10", 24));
        commtest t;
        t.setPlcType("RZ50", {});
        const Exchange ex = runTest(t, c);
        QCOMPARE(ex.result, int(COMM_OK));
        QCOMPARE(ex.frames.at(2), text("E00800206"));
        QVERIFY(ex.frames.at(2).endsWith("D8"));
        QCOMPARE(bodies(ex).last(), QString("E010000005C"));
        QCOMPARE(t.generation(), QString("RZ50"));
        QCOMPARE(programCommunication::m_oriplcInfo, QString("RZ50-24"));
    }

    // The rows come from a shared helper; each gives a project, an optional uid, the emulated
    // controller and the expected outcome.
    void identification_data() { addIdentificationRows(); }
    void identification()
    {
        QFETCH(QString, project);
        QFETCH(QString, uid);
        QFETCH(QString, controller);
        QFETCH(QString, firmware);
        QFETCH(int, points);
        Controller c(controllerOf(controller, firmware, points));
        commtest t;
        QMap<QString, QString> mapping;
        // A row without a uid passes an empty mapping, which is a different case from a PLCUID
        // entry with an empty value.
        if (!uid.isEmpty())
            mapping.insert("PLCUID", uid);
        t.setPlcType(project, mapping);
        const Exchange ex = runTest(t, c);
        QFETCH(int, result);
        QCOMPARE(ex.result, result);
        // All five lines are expected whatever the result, so a mismatch still tells the user
        // which controller was found. The second line is the project's model, the fourth the model
        // reported by the controller.
        QCOMPARE(ex.lines.size(), 5);
        QCOMPARE(ex.lines.at(0), QString("PLC Version"));
        QCOMPARE(ex.lines.at(1), project);
        QCOMPARE(ex.lines.at(2), firmware);
        QFETCH(QString, reportedModel);
        QCOMPARE(ex.lines.at(3), reportedModel);
        QFETCH(QString, info);
        QCOMPARE(programCommunication::m_oriplcInfo, info);
        QCOMPARE(programCommunication::m_plcVersion, ex.lines.at(2));
        QFETCH(bool, old);
        QCOMPARE(t.isOldPlc(), old);
        // Model, version and points are known after the third frame, so a mismatch ends there and
        // run state and parameters are not read. The module must then be back at the enquiry;
        // otherwise the next attempt would begin in the middle of the sequence.
        if (ex.result == PLC_NOT_MATCH) {
            QCOMPARE(ex.frames.size(), 3); // nothing read after the identification
            char buffer[8];
            int length = 0;
            t.getSendData(buffer, length);
            QCOMPARE(QByteArray(buffer, length), QByteArray(1, vl408::ENQ));
        }
    }

    // With "NONE" as project there is nothing to match against: any model is accepted, and the
    // second line takes the reported model in place of the project's.
    void projectWithoutModel()
    {
        Controller c(controllerOf("RZ52", "v1.20", 32));
        commtest t;
        t.setPlcType("NONE", {});
        const Exchange ex = runTest(t, c);
        QCOMPARE(ex.result, int(COMM_OK));
        QCOMPARE(ex.lines, QStringList({"PLC Version", "RZ52", "v1.20", "RZ52", "32"}));
    }

    // The reported version comes from the identity word and not from the configured firmware text:
    // the controller is set up as v1.00, yet a word of 0 reads as v0.00. Such a controller still
    // satisfies an RZ30 project and is handled as generation 3U.
    void oldFirmwareIdentityZero()
    {
        ControllerConfig cfg = controllerOf("RZ30", "v1.00", 32);
        cfg.identityWord = 0;
        Controller c(cfg);
        commtest t;
        t.setPlcType("RZ30", {});
        const Exchange ex = runTest(t, c);
        QCOMPARE(ex.result, int(COMM_OK));
        QCOMPARE(ex.lines.at(2), QString("v0.00"));
        QCOMPARE(t.generation(), QString("3U"));
    }

    // The library keeps one test object for the session: a controller that reports no
    // known type is not taken for the one tested before it. An old RZ30 (identity 0)
    // after a QV35 on the same link is an old RZ30, not a QV35.
    void unknownTypeForgetsTheControllerBefore()
    {
        // One commtest serves both controllers on purpose; a fresh object for the second would
        // have nothing to forget. The QV35 is accepted for an RZ30 project, so its identity really
        // is stored before the old controller follows.
        commtest t;
        Controller qv(controllerOf("QV35", "v1.35", 16));
        t.setPlcType("RZ30", {});
        const Exchange first = runTest(t, qv);
        QCOMPARE(first.result, int(COMM_OK));
        QCOMPARE(programCommunication::m_oriplcInfo, QString("QV35-16"));
        QVERIFY(!t.isOldPlc());

        ControllerConfig cfg = controllerOf("RZ30", "v1.00", 32);
        cfg.identityWord = 0;
        Controller old(cfg);
        t.setPlcType("RZ30", {});
        const Exchange ex = runTest(t, old);
        QCOMPARE(ex.result, int(COMM_OK));
        // The fourth line is empty and the stored identity is "-32": with no known type the model
        // part stays blank while the points are still read. A leftover from the first run would
        // show as QV35 in either place.
        QCOMPARE(ex.lines, QStringList({"PLC Version", "RZ30", "v0.00", "", "32"}));
        QCOMPARE(programCommunication::m_oriplcInfo, QString("-32"));
        QVERIFY(t.isOldPlc());
    }

    // An index outside the known types must not match a project by accident, yet a project without
    // a model still accepts it. In that case the second line is empty, because it repeats a
    // reported model that has no name.
    void unknownIndexMatchesNothing()
    {
        ControllerConfig cfg = controllerOf("RZ30", "v1.00", 32);
        // The thousands hold the type index and the remainder the version, so this word is 12135:
        // index 12, version part 135.
        cfg.identityWord = 12 * 1000 + 135;
        Controller c(cfg);
        commtest t;
        t.setPlcType("RZ30", {});
        QCOMPARE(runTest(t, c).result, int(PLC_NOT_MATCH));
        // The second run gets a new Controller from the same configuration, so nothing the first
        // exchange changed in the emulator can affect it.
        Controller again(cfg);
        t.setPlcType("NONE", {});
        const Exchange ex = runTest(t, again);
        QCOMPARE(ex.result, int(COMM_OK));
        QCOMPARE(ex.lines.at(1), QString());
    }

    // An environment variable can make one reported type count as another for the match. Type 4,
    // the RZ52, is mapped to 5 here and so passes for an RZ50 project, while the report and the
    // stored identity still say RZ52.
    void remappedType()
    {
        Controller c(controllerOf("RZ52", "v1.20", 32));
        commtest t;
        // The variable must be in place before setPlcType and stay until the exchange is over. It
        // is removed before the first QCOMPARE, because a failing comparison returns from the
        // function at once and would leave the mapping active for later tests.
        qputenv("plc.underlying.mapping.plcType.4", "5");
        t.setPlcType("RZ50", {});
        const Exchange ex = runTest(t, c);
        qunsetenv("plc.underlying.mapping.plcType.4");
        QCOMPARE(ex.result, int(COMM_OK));
        QCOMPARE(ex.lines.at(3), QString("RZ52")); // the reported type stays
        QCOMPARE(programCommunication::m_oriplcInfo, QString("RZ52-32"));

        Controller c2(controllerOf("RZ52", "v1.20", 32));
        // A value that is no number does not fall back to the unmapped type: even an RZ52 project
        // then refuses an RZ52 controller.
        qputenv("plc.underlying.mapping.plcType.4", "five");
        t.setPlcType("RZ52", {});
        const Exchange bad = runTest(t, c2);
        qunsetenv("plc.underlying.mapping.plcType.4");
        QCOMPARE(bad.result, int(PLC_NOT_MATCH));
    }

    // The annotation area is taken out of the program capacity. The numbers fit 500 steps and 50
    // notes a block: 4 blocks use 2000 of the 16000 steps, which leaves 14000 steps and 200 notes.
    void capacityAndRunState()
    {
        ControllerConfig cfg = controllerOf("RZ30", "v1.35", 32);
        cfg.capacitySteps = 16000;
        cfg.annotationBlocks = 4;
        cfg.running = true;
        Controller c(cfg);
        commtest t;
        // Starting at -1 shows that getCapacityParameter really writes both values, even before
        // the first exchange, when they are 0.
        int steps = -1, notes = -1;
        t.getCapacityParameter(steps, notes);
        QCOMPARE(steps, 0); // nothing read yet
        QCOMPARE(notes, 0);
        t.setPlcType("RZ30", {});
        QCOMPARE(runTest(t, c).result, int(COMM_OK));
        t.getCapacityParameter(steps, notes);
        QCOMPARE(steps, 14000);
        QCOMPARE(notes, 200);
        QVERIFY(t.m_plcRunning);
    }

    // Each row names the fault, the frame it applies to, how often it strikes, and the number of
    // frames sent by the end. A NAK makes the module repeat the frame up to three times: three
    // NAKs give 5 + 3 = 8 frames, a fourth ends the run after 4. A damaged or short reply ends it
    // at once, so the count equals the position of the frame in the sequence. Oversized replies to
    // the two reads listed are accepted.
    void refusedReplies_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("match");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("framesSent");
        QTest::newRow("three NAKs absorbed")
            << int(Fault::Nak) << QByteArray("\x05") << 3 << int(COMM_OK) << 8;
        QTest::newRow("fourth NAK")
            << int(Fault::Nak) << QByteArray("\x05") << 4 << int(READ_ERROR) << 4;
        QTest::newRow("bad checksum")
            << int(Fault::BadChecksum) << QByteArray("00E0202") << 1 << int(READ_ERROR) << 2;
        QTest::newRow("short identification")
            << int(Fault::Short) << QByteArray("E0080DC06") << 1 << int(READ_ERROR) << 3;
        QTest::newRow("short parameters")
            << int(Fault::Short) << QByteArray("E0180005C") << 1 << int(READ_ERROR) << 5;
        QTest::newRow("ACK for the run state")
            << int(Fault::Short) << QByteArray("E008C0001") << 1 << int(READ_ERROR) << 4;
        QTest::newRow("garbage") << int(Fault::Garbage) << QByteArray("E008C0001") << 1
                                 << int(READ_ERROR) << 4;
        QTest::newRow("oversized identification")
            << int(Fault::Oversized) << QByteArray("E0080DC06") << 1 << int(COMM_OK) << 5;
        QTest::newRow("oversized parameters")
            << int(Fault::Oversized) << QByteArray("E0180005C") << 1 << int(COMM_OK) << 5;
    }
    void refusedReplies()
    {
        Controller c(controllerOf("RZ30", "v1.35", 32));
        QFETCH(int, kind);
        QFETCH(QByteArray, match);
        QFETCH(int, count);
        // The kind travels through the data table as an int and is cast back to the enum here.
        c.addFault(Fault(Fault::Kind(kind), match, count));
        commtest t;
        t.setPlcType("RZ30", {});
        const Exchange ex = runTest(t, c);
        QFETCH(int, result);
        QCOMPARE(ex.result, result);
        QFETCH(int, framesSent);
        QCOMPARE(ex.frames.size(), framesSent);
        if (result != COMM_OK) {
            // Every failed end restarts at the enquiry, even without a new model broadcast.
            char buffer[8];
            int length = 0;
            t.getSendData(buffer, length);
            QCOMPARE(QByteArray(buffer, length), QByteArray(1, vl408::ENQ));
        }
        // The same object and controller must complete a normal run afterwards, which shows that
        // neither the step nor the retry count of the failed run is carried over. The faults are
        // cleared first so that only the module's own state is tested.
        t.setPlcType("RZ30", {});
        c.clearFaults();
        QCOMPARE(runTest(t, c).result, int(COMM_OK));
    }
};
TV_TEST_CLASS(TestConnectionTest)

class TestRunStop : public QObject
{
    Q_OBJECT
private:
    // The operation is passed anew with every frame, as plcFuncton takes it as an argument of
    // getSendFrame. The lines parameter is ignored because dealRcvFrame of this module adds no
    // report lines.
    static Exchange run(plcFuncton &op, Controller &c, int operation)
    {
        return runInProcess(
            c, [&](char *b, int &l) { op.getSendFrame(operation, b, l); },
            [&](char *r, int l, QStringList *) { return op.dealRcvFrame(r, l); });
    }

private slots:
    // Stopping takes a single forcing frame. The step is back at 0 once it is acknowledged, so the
    // next operation can begin on the same object.
    void stop()
    {
        ControllerConfig cfg;
        cfg.running = true;
        Controller c(cfg);
        plcFuncton op;
        const Exchange ex = run(op, c, COMM_STOP);
        QCOMPARE(ex.result, int(COMM_OK));
        QCOMPARE(ex.frames, QList<QByteArray>({text("E72560")}));
        QVERIFY(ex.frames.first().endsWith("4C"));
        QVERIFY(!c.running());
        QCOMPARE(op.step(), 0);
    }

    // Starting takes four frames in a fixed order: release the relay that the stop forced (E82560
    // undoes E72560), read the run state, then force two relays to start. The stop is run first on
    // the same objects so that there is a forced relay to release.
    void runFromStop()
    {
        Controller c;
        plcFuncton op;
        run(op, c, COMM_STOP);
        const Exchange ex = run(op, c, COMM_RUN);
        QCOMPARE(ex.result, int(COMM_OK));
        QCOMPARE(ex.frames, QList<QByteArray>({text("E82560"), text("E008C0001"), text("E72360"),
                                               text("E72460")}));
        QVERIFY(ex.frames.at(0).endsWith("4D"));
        QVERIFY(ex.frames.at(2).endsWith("4A"));
        QVERIFY(ex.frames.at(3).endsWith("4B"));
        QVERIFY(c.running());
    }

    // The run state read in the second frame decides the rest: a controller already running gets
    // neither starting frame, so relay 8035 must not have been forced.
    void runWhenRunning()
    {
        ControllerConfig cfg;
        cfg.running = true;
        Controller c(cfg);
        plcFuncton op;
        const Exchange ex = run(op, c, COMM_RUN);
        QCOMPARE(ex.result, int(COMM_OK));
        QCOMPARE(ex.frames.size(), 2);
        QVERIFY(!c.forcedRelays().contains(8035));
    }

    // Two NAKs mean the release is sent three times before the sequence moves on to the run-state
    // read. The repeats must be the same frame; going on without the release would leave the stop
    // in force.
    void refusedFrameIsSentAgain()
    {
        Controller c;
        c.addFault(Fault(Fault::Nak, "E82560", 2));
        plcFuncton op;
        const Exchange ex = run(op, c, COMM_RUN);
        QCOMPARE(ex.result, int(COMM_OK));
        QCOMPARE(ex.frames.mid(0, 4), QList<QByteArray>({text("E82560"), text("E82560"),
                                                         text("E82560"), text("E008C0001")}));
        QVERIFY(c.running());
    }

    // The frame counts show where the sequence broke off. The run-state read is the second frame
    // and E72460 the fourth, which is reached only because the default controller is stopped. Four
    // NAKs use up the first try and its three repeats.
    void failures_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("match");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("framesSent");
        QTest::newRow("stop, four NAKs")
            << int(COMM_STOP) << int(Fault::Nak) << QByteArray("E72560") << 4 << 4;
        QTest::newRow("run, bad checksum")
            << int(COMM_RUN) << int(Fault::BadChecksum) << QByteArray("E008C0001") << 1 << 2;
        QTest::newRow("run, status byte missing")
            << int(COMM_RUN) << int(Fault::Short) << QByteArray("E008C0001") << 1 << 2;
        QTest::newRow("run, garbage")
            << int(COMM_RUN) << int(Fault::Garbage) << QByteArray("E72460") << 1 << 4;
    }
    void failures()
    {
        QFETCH(int, operation);
        Controller c;
        QFETCH(int, kind);
        QFETCH(QByteArray, match);
        QFETCH(int, count);
        c.addFault(Fault(Fault::Kind(kind), match, count));
        plcFuncton op;
        const Exchange ex = run(op, c, operation);
        QCOMPARE(ex.result, int(READ_ERROR));
        QFETCH(int, framesSent);
        QCOMPARE(ex.frames.size(), framesSent);
        QCOMPARE(op.step(), 0);
        // A refused reply in the middle of a run starts the next run at the release frame.
        const Exchange next = run(op, c, COMM_RUN);
        QCOMPARE(next.frames.first(), text("E82560"));
        QCOMPARE(next.result, int(COMM_OK));
    }

    // Simulates a link that goes away between sending a frame and handing in its reply. The module
    // then stands at step 7 with no result, and only setPlcType brings it back to the start.
    void abandonedSequenceRestarts()
    {
        Controller c;
        plcFuncton op;
        char buffer[vl408::FrameBufferSize];
        int length = 0;
        QByteArray ack(1, vl408::ACK);
        op.getSendFrame(COMM_RUN, buffer, length);
        op.dealRcvFrame(ack.data(), 1);
        op.getSendFrame(COMM_RUN, buffer, length); // run-state read, reply never handed in
        QCOMPARE(op.step(), 7);
        // The next action broadcasts the model first: the run starts over at the release.
        op.setPlcType("RZ30");
        const Exchange ex = run(op, c, COMM_RUN);
        QCOMPARE(ex.frames.first(), text("E82560"));
        QCOMPARE(ex.result, int(COMM_OK));
        QVERIFY(c.running());
        // An operation the module does not know must produce no frame: the return value is 0 and
        // the length stays 0, so the caller has nothing to send.
        length = 0;
        QCOMPARE(op.getSendFrame(9, buffer, length), 0);
        QCOMPARE(length, 0);
    }
};
TV_TEST_CLASS(TestRunStop)

class TestClock : public QObject
{
    Q_OBJECT
private:
    // setPLCClock has the method names runModule expects, so no adapters are needed. What it does,
    // setting the clock or clearing storage, depends on the request given to initArray, which must
    // come before the run.
    static Exchange run(setPLCClock &op, Controller &c) { return runModule(c, op); }

private slots:
    void clockSetting()
    {
        Controller c;
        setPLCClock op;
        op.setPlcType("RZ30");
        op.initArray("CLOCK:2d-1e-9-d-c-18-7");
        // Each hexadecimal field becomes a 16-bit word with its low byte first: 2d is 002D and is
        // sent as 2D00. Seven fields give 28 characters, that is 14 bytes, the 0E at the end of
        // the write header E10801A0E.
        QCOMPARE(op.clockData(), QString("2D001E0009000D000C0018000700"));
        const Exchange ex = run(op, c);
        QCOMPARE(ex.result, int(COMM_OK));
        // The first four frames identify the controller. The clock is then read, stopped by
        // forcing relay 8015 (E70F60), written, released (E80F60) and read again. Writing has to
        // lie between the stop and the release.
        QCOMPARE(bodies(ex),
                 QStringList({"00E0202", "00E0202", "00ECA02", "E0180005C", "E0001C201", "E70F60",
                              "E10801A0E2D001E0009000D000C0018000700", "E80F60", "E0001C201"}));
        const QByteArray write = ex.frames.at(6);
        // 9 header characters, 28 data characters and 4 framing bytes make 41.
        QCOMPARE(write.size(), 41);
        QVERIFY(write.endsWith("A4"));
        QVERIFY(ex.frames.at(4).endsWith("DF"));
        QCOMPARE(c.clockWords(), QVector<quint16>({0x2D, 0x1E, 0x09, 0x0D, 0x0C, 0x18, 0x07}));
        // If the relay were still forced, the clock would stand still although the values were
        // written correctly.
        QVERIFY(!c.forcedRelays().contains(8015));
        QCOMPARE(ex.lines.size(), 9);
        QCOMPARE(ex.lines.first(), QString("Read the models!"));
        QCOMPARE(ex.lines.at(1), QString("Read the SequencerNameaAndVersion!"));
        QCOMPARE(ex.lines.at(2), QString("Read the program parameter!"));
        QCOMPARE(ex.lines.last(), QString("OVER"));
    }

    // The frame at index 6 is the clock write. After a single NAK the identical frame must follow
    // at index 7, with nothing sent between them and the preset still in force.
    void nakOnClockWriteResends()
    {
        Controller c;
        c.addFault(Fault(Fault::Nak, "E10801A0E"));
        setPLCClock op;
        op.initArray("CLOCK:0-0-c-1-1-19-5");
        const Exchange ex = run(op, c);
        QCOMPARE(ex.result, int(COMM_OK));
        QCOMPARE(ex.frames.at(6), ex.frames.at(7));
        QCOMPARE(c.clockWords().at(2), quint16(0x0C));
    }

    // A clock set that fails once the clock was stopped for the preset releases the stop
    // before it ends as failed: the controller's clock is never left standing.
    void failedClockSetReleasesThePreset_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("count");
        // The rows cover each point after the stop was requested. With a damaged preset answer the
        // module cannot know whether the relay was set, so it must release it all the same. When
        // the release itself is refused four times, one more release has to follow, and that one
        // is accepted.
        QTest::newRow("clock write refused") << int(Fault::Nak) << QByteArray("E10801A0E") << 4;
        QTest::newRow("clock write damaged")
            << int(Fault::BadChecksum) << QByteArray("E10801A0E") << 1;
        QTest::newRow("release refused") << int(Fault::Nak) << QByteArray("E80F60") << 4;
        QTest::newRow("preset answer damaged")
            << int(Fault::BadChecksum) << QByteArray("E70F60") << 1;
    }
    void failedClockSetReleasesThePreset()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, frame);
        QFETCH(int, count);
        Controller c;
        c.addFault(Fault(Fault::Kind(kind), frame, count));
        setPLCClock op;
        op.initArray("CLOCK:2d-1e-9-d-c-18-7");
        const Exchange ex = run(op, c);
        // The clean release at the end must not hide the failure: the result remains an error and
        // "OVER" is missing, even though the last frame was acknowledged.
        QCOMPARE(ex.result, int(READ_ERROR));
        QVERIFY(!ex.lines.contains("OVER"));
        QVERIFY(!c.forcedRelays().contains(8015));
        QCOMPARE(bodies(ex).last(), QString("E80F60"));
        QCOMPARE(op.step(), 0);
    }

    // Area names follow each other in the request without separators, and each one found adds a
    // clearing frame of E6 and a digit. PLCALL takes the place of the single areas: PROGRAM beside
    // it adds no frame, and E65 is sent alone.
    void storageClearing_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QStringList>("clears");
        QTest::newRow("word program rs2")
            << "STORAGE:WORDPROGRAMRS2" << QStringList({"E63", "E69", "E60"});
        QTest::newRow("everything alone") << "STORAGE:PROGRAMPLCALL" << QStringList({"E65"});
        QTest::newRow("all areas")
            << "STORAGE:NETCOMBYTEMODULE" << QStringList({"E62", "E61", "E66", "E68"});
    }
    void storageClearing()
    {
        QFETCH(QStringList, clears);
        Controller c;
        setPLCClock op;
        QFETCH(QString, request);
        op.initArray(request);
        const Exchange ex = run(op, c);
        QCOMPARE(ex.result, int(COMM_OK));
        // The first four frames identify the controller and come before any clearing, so the
        // clears start at index 4. Their order is fixed by the module and is part of the test.
        QCOMPARE(bodies(ex).mid(4), clears);
        QCOMPARE(bodies(ex).mid(0, 4), QStringList({"00E0202", "00E0202", "00ECA02", "E0180005C"}));
        // The emulator records the last digit of each clearing frame in the order received: E63,
        // E69, E60 must leave "390". This proves that the frames took effect and were not merely
        // sent.
        QString digits;
        for (const QString &clear : clears)
            digits += clear.right(1);
        QCOMPARE(c.clearedAreas(), digits);
        // Identification lines only; the clear frames add none.
        QCOMPARE(ex.lines, QStringList({"Read the models!", "Read the SequencerNameaAndVersion!",
                                        "Read the program parameter!", "OVER"}));
        if (!clears.isEmpty())
            QVERIFY(programCommunication::returnValueCheckSumming(ex.frames.last().constData(),
                                                                  ex.frames.last().size()));
    }

    // A request that names no area is refused while the controller is identified: it
    // never ends as a clean-up done.
    void storageRequestNamingNothing_data()
    {
        QTest::addColumn<QString>("request");
        QTest::newRow("nothing") << "STORAGE:";
        QTest::newRow("no prefix") << "ERASE:WORD";
        QTest::newRow("lower case") << "STORAGE:word";
    }
    // Names are matched with their case and only behind the STORAGE: prefix. The refusal comes
    // after the first frame, and its message is the only line, so the user is not shown a
    // completed identification.
    void storageRequestNamingNothing()
    {
        Controller c;
        setPLCClock op;
        QFETCH(QString, request);
        op.initArray(request);
        const Exchange ex = run(op, c);
        QCOMPARE(ex.result, int(READ_ERROR));
        QCOMPARE(ex.frames.size(), 1);
        QCOMPARE(ex.lines, QStringList{"No storage area to clean"});
        QVERIFY(c.clearedAreas().isEmpty());
    }

    // A clock request needs exactly seven fields, each hexadecimal, not empty and short enough for
    // a 16-bit word; the five digits of 12345 are too many. An empty field is refused and not read
    // as zero.
    void malformedClockRequest_data()
    {
        QTest::addColumn<QString>("request");
        QTest::newRow("six fields") << "CLOCK:2d-1e-9-d-c-18";
        QTest::newRow("eight fields") << "CLOCK:2d-1e-9-d-c-18-7-1";
        QTest::newRow("not hexadecimal") << "CLOCK:2d-1e-9-d-c-1x-7";
        QTest::newRow("field too long") << "CLOCK:2d-1e-9-d-c-12345-7";
        QTest::newRow("empty field") << "CLOCK:2d--9-d-c-18-7";
    }
    void malformedClockRequest()
    {
        Controller c;
        setPLCClock op;
        QFETCH(QString, request);
        op.initArray(request);
        const Exchange ex = run(op, c);
        QCOMPARE(ex.result, int(READ_ERROR));
        QCOMPARE(ex.frames.size(), 1); // the controller's clock is never stopped
        QVERIFY(!ex.lines.contains("OVER"));
        // Seven zero words are the emulator's starting state, so any partial write would show
        // here.
        QCOMPARE(c.clockWords(), QVector<quint16>(7, 0));
    }

    // Fails once during identification and once during clearing. The first case must not have
    // cleared anything. In the second, the same object is given its request again and gets through
    // identification, since the checksum fault struck only once.
    void failureAddsNoOver()
    {
        Controller c;
        c.addFault(Fault(Fault::BadChecksum, "00ECA02"));
        setPLCClock op;
        op.initArray("STORAGE:WORD");
        const Exchange ex = run(op, c);
        QCOMPARE(ex.result, int(READ_ERROR));
        QVERIFY(!ex.lines.contains("OVER"));
        QCOMPARE(op.step(), 0);
        QVERIFY(c.clearedAreas().isEmpty());

        c.addFault(Fault(Fault::Nak, "E63", 4));
        op.initArray("STORAGE:WORD");
        QCOMPARE(run(op, c).result, int(READ_ERROR));
    }
};
TV_TEST_CLASS(TestClock)

class TestIpAndInformation : public QObject
{
    Q_OBJECT
private:
    // One setPLCIP object serves both reading and writing: readIPInfo and setIPInfo choose which
    // frame is sent next, and setPLCType must come first because the read frame depends on the
    // model.
    static Exchange run(setPLCIP &op, Controller &c) { return runModule(c, op); }

private slots:
    // The RZ60 has a separate address for each port, 40 hex apart, where the RZ30 uses the short
    // C02. The reply length is counted with framing: for the RZ30, 3 leading characters, three
    // addresses of 8 hex digits and 4 framing bytes make 31.
    void readFrames_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("replyLen");
        QTest::addColumn<QStringList>("settings");
        const QStringList port1{"192.168.1.10", "255.255.255.0", "192.168.1.1"};
        const QStringList port2{"192.168.2.10", "255.255.255.0", "192.168.2.1"};
        QTest::newRow("RZ30") << "RZ30"
                              << "1" << text("C02") << 31 << port1;
        QTest::newRow("RZ60 port 1") << "RZ60"
                                     << "1" << text("u60101000000C") << 36 << port1;
        QTest::newRow("RZ60 port 2") << "RZ60"
                                     << "2" << text("u60141000000C") << 36 << port2;
    }
    void readFrames()
    {
        QFETCH(QString, model);
        QFETCH(QByteArray, frame);
        Controller c;
        setPLCIP op;
        op.setPLCType(model);
        QFETCH(QString, selector);
        op.readIPInfo(selector);
        char buffer[vl408::FrameBufferSize];
        int length = 0;
        QFETCH(int, replyLen);
        // getSendFrame returns the length of the reply to wait for, not that of the frame it
        // wrote. Calling it here does not advance the module, so the run below still begins with
        // the same frame.
        QCOMPARE(op.getSendFrame(buffer, length), replyLen);
        QCOMPARE(QByteArray(buffer, length), frame);
        const Exchange ex = run(op, c);
        QCOMPARE(ex.result, int(COMM_OK));
        QFETCH(QStringList, settings);
        QCOMPARE(ex.lines, QStringList({"Read IP Info"}) + settings);
    }

    // Literal checksums, independent of the reply handling. The two RZ60 frames differ in one
    // character, 0 against 4, and so do their sums: D3 and D7.
    void checksums()
    {
        QVERIFY(text("C02").endsWith("A8"));
        QVERIFY(text("u60141000000C").endsWith("D7"));
        QVERIFY(text("u60101000000C").endsWith("D3"));
        QVERIFY(text("V0000").endsWith("19"));
    }

    void write()
    {
        Controller c;
        setPLCIP op;
        op.setPLCType("RZ30");
        op.setIPInfo({"192.168.1.10", "255.255.255.0", "192.168.1.1"});
        char buffer[vl408::FrameBufferSize];
        int length = 0;
        QCOMPARE(op.getSendFrame(buffer, length), 1);
        QCOMPARE(QByteArray(buffer, length), text("F00C0A8010AFFFFFF00C0A80101"));
        QCOMPARE(length, 31);
        QVERIFY(QByteArray(buffer, length).endsWith("19"));

        op.setIPInfo({"10.0.0.7", "255.0.0.0", "10.0.0.1"});
        const Exchange ex = run(op, c);
        QCOMPARE(ex.result, int(COMM_OK));
        // A write reports nothing through the lines; success is seen in the result and in the
        // emulator's settings.
        QVERIFY(ex.lines.isEmpty());
        QCOMPARE(c.network(1), QStringList({"10.0.0.7", "255.0.0.0", "10.0.0.1"}));

        op.setIPInfo({"1.2.3.4", "255.0.0.0"}); // too few entries: previous frame stays
        op.getSendFrame(buffer, length);
        QCOMPARE(QByteArray(buffer, length), text("F000A000007FF0000000A000001"));
    }

    // A write gets its three tries whatever count of bad replies a read before it left
    // (a read the link abandoned between two retries).
    void writeRetriesOnItsOwn_data()
    {
        QTest::addColumn<int>("leftByRead");
        QTest::addColumn<int>("writeNaks");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("framesSent");
        // Three tries in all: after two NAKs the third frame succeeds, after three NAKs the write
        // ends as failed without a fourth. Were the count of the read carried over, the rows with
        // one or two left would fail too early.
        QTest::newRow("read clean, two NAKs") << 0 << 2 << int(COMM_OK) << 3;
        QTest::newRow("read left one, two NAKs") << 1 << 2 << int(COMM_OK) << 3;
        QTest::newRow("read left two, two NAKs") << 2 << 2 << int(COMM_OK) << 3;
        QTest::newRow("read left two, three NAKs") << 2 << 3 << int(READ_ERROR) << 3;
    }
    void writeRetriesOnItsOwn()
    {
        QFETCH(int, leftByRead);
        setPLCIP op;
        op.setPLCType("RZ30");
        op.readIPInfo("1");
        // The body has 26 characters where 27 are needed. READ_OK is the answer to a bad reply
        // while tries remain, and each one raises the retry count by one.
        QByteArray bad = text("000C0A8010AFFFFFF00C0A8010"); // one byte short
        for (int i = 0; i < leftByRead; ++i)
            QCOMPARE(op.dealRcvFrame(bad.data(), bad.size(), nullptr), int(READ_OK));
        QCOMPARE(op.retryCount(), leftByRead);

        Controller c;
        QFETCH(int, writeNaks);
        c.addFault(Fault(Fault::Nak, "F00", writeNaks));
        op.setIPInfo({"10.0.0.7", "255.0.0.0", "10.0.0.1"});
        const Exchange ex = run(op, c);
        QTEST(ex.result, "result");
        QTEST(int(ex.frames.size()), "framesSent");
        QFETCH(int, result);
        // A failed write must leave the emulator's original settings untouched, not a mixture of
        // old and new addresses.
        QCOMPARE(c.network(1), result == COMM_OK
                                   ? QStringList({"10.0.0.7", "255.0.0.0", "10.0.0.1"})
                                   : ControllerConfig().network1);
    }

    // Each address needs four numeric parts from 0 to 255. A faulty one in any of the three places
    // rejects the whole set, and a lone enquiry goes out where the write would have been, so the
    // controller's settings stay as they were.
    void invalidSettingsNeverSent_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::newRow("three numbers")
            << QStringList({"192.168.1", "255.255.255.0", "192.168.1.1"});
        QTest::newRow("out of range")
            << QStringList({"192.168.1.256", "255.255.255.0", "192.168.1.1"});
        QTest::newRow("negative") << QStringList({"192.168.1.10", "255.255.-1.0", "192.168.1.1"});
        QTest::newRow("letters") << QStringList({"192.168.1.10", "255.255.255.0", "gateway"});
        QTest::newRow("empty part") << QStringList({"192..1.10", "255.255.255.0", "192.168.1.1"});
    }
    void invalidSettingsNeverSent()
    {
        Controller c;
        setPLCIP op;
        op.setPLCType("RZ30");
        QFETCH(QStringList, settings);
        op.setIPInfo(settings);
        const Exchange ex = run(op, c);
        QCOMPARE(ex.result, int(READ_ERROR));
        QCOMPARE(bodies(ex), QStringList({"<ENQ>"}));
        QCOMPARE(c.network(1), ControllerConfig().network1);
    }

    // A bad read reply uses up one of three tries, so two short replies still end well on the
    // third frame. With a count of -1 the fault lasts through all tries. Unlike in the connection
    // test, an oversized reply is refused, because the length has to be exact.
    void badReadReplies_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("framesSent");
        QTest::newRow("short twice") << int(Fault::Short) << 2 << int(COMM_OK) << 3;
        QTest::newRow("short three times") << int(Fault::Short) << 3 << int(READ_ERROR) << 3;
        QTest::newRow("oversized") << int(Fault::Oversized) << -1 << int(READ_ERROR) << 3;
        QTest::newRow("NAK") << int(Fault::Nak) << -1 << int(READ_ERROR) << 3;
        QTest::newRow("garbage") << int(Fault::Garbage) << -1 << int(READ_ERROR) << 3;
        QTest::newRow("checksum not tested") << int(Fault::BadChecksum) << 1 << int(COMM_OK) << 1;
    }
    void badReadReplies()
    {
        Controller c;
        QFETCH(int, kind);
        QFETCH(int, count);
        c.addFault(Fault(Fault::Kind(kind), "C02", count));
        setPLCIP op;
        op.setPLCType("RZ30");
        op.readIPInfo("1");
        const Exchange ex = run(op, c);
        QFETCH(int, result);
        QCOMPARE(ex.result, result);
        QFETCH(int, framesSent);
        QCOMPARE(ex.frames.size(), framesSent);
        // The count is back at zero after success and after failure alike, so the next read has
        // all its tries.
        QCOMPARE(op.retryCount(), 0);
    }

    // Feeds replies directly to the module to separate length from checksum: both wrong ones are
    // correctly summed, at 30 and 32 bytes around the required 31. Two bad replies leave one try,
    // which the correct reply then uses, and only that one adds lines.
    void wrongLengthWithRightChecksum()
    {
        setPLCIP op;
        op.setPLCType("RZ30");
        op.readIPInfo("1");
        for (const QByteArray &body : {QByteArray("000C0A8010AFFFFFF00C0A8010"),
                                       QByteArray("000C0A8010AFFFFFF00C0A801011")}) {
            QByteArray reply = text(body);
            QVERIFY(reply.size() == 30 || reply.size() == 32);
            QStringList lines;
            QCOMPARE(op.dealRcvFrame(reply.data(), reply.size(), &lines), int(READ_OK));
            QVERIFY(lines.isEmpty());
        }
        QByteArray reply = text("000C0A8010AFFFFFF00C0A80101");
        QStringList lines;
        QCOMPARE(op.dealRcvFrame(reply.data(), reply.size(), &lines), int(COMM_OK));
        QCOMPARE(lines,
                 QStringList({"Read IP Info", "192.168.1.10", "255.255.255.0", "192.168.1.1"}));
        // Non-hexadecimal address characters are a bad reply, not an address.
        op.readIPInfo("1");
        reply = text("000C0A8010AFFFFFF00C0A8ZZ01");
        QCOMPARE(op.dealRcvFrame(reply.data(), reply.size(), &lines), int(READ_OK));
    }

    // Covers reading the board's type and version as four-digit hex strings. The slot bears the
    // name of the module's class and hides it inside this scope, which is why the class is written
    // with a leading double colon.
    void informationReading()
    {
        ControllerConfig cfg;
        cfg.boardType = 0x00A1;
        cfg.boardVersion = 0x0203;
        Controller c(cfg);
        ::informationReading op;
        // Takes the controller as a parameter but shares the one op, so the second controller's
        // answer must replace the first one's.
        const auto runInfo = [&](Controller &ctl) {
            return runInProcess(
                ctl, [&](char *b, int &l) { op.getSendFrame(b, l); },
                [&](char *r, int l, QStringList *) { return op.dealRcvFrame(r, l); });
        };
        char buffer[vl408::FrameBufferSize];
        int length = 0;
        QCOMPARE(op.getSendFrame(buffer, length), 1);
        QCOMPARE(QByteArray(buffer, length), text("V0000"));
        QCOMPARE(runInfo(c).result, int(COMM_OK));
        // The stale entry shows that infoRead replaces the list's contents and does not append to
        // them.
        QStringList list{"stale"};
        op.infoRead(list);
        QCOMPARE(list, QStringList({"00A1", "0203"}));

        cfg.boardType = 0x1234;
        cfg.boardVersion = 0x0001;
        Controller second(cfg);
        QCOMPARE(runInfo(second).result, int(COMM_OK));
        op.infoRead(list);
        QCOMPARE(list, QStringList({"1234", "0001"}));

        // Damaged or cut replies are errors and leave the list as it was.
        for (Fault::Kind kind : {Fault::BadChecksum, Fault::Short, Fault::Garbage}) {
            second.addFault(Fault(kind));
            QCOMPARE(runInfo(second).result, int(READ_ERROR));
            op.infoRead(list);
            QCOMPARE(list, QStringList({"1234", "0001"}));
        }
        // Three NAKs are absorbed here and a fourth ends the read, one more than the three tries
        // setPLCIP allows.
        second.addFault(Fault(Fault::Nak, {}, 3));
        QCOMPARE(runInfo(second).result, int(COMM_OK));
        second.addFault(Fault(Fault::Nak, {}, 4));
        QCOMPARE(runInfo(second).result, int(READ_ERROR));
        // A reply arriving in parts is read on to its end.
        second.addFault(Fault(Fault::Split));
        QCOMPARE(runInfo(second).result, int(COMM_OK));
        QByteArray cut = text("0000A1000302");
        // Removes the two checksum characters: the end byte has arrived but the frame is not
        // complete, so the module asks for more and does not report an error.
        cut.chop(2);
        QCOMPARE(op.dealRcvFrame(cut.constData(), cut.size()), int(CONTINUT_READ));
        // A start byte followed by 80 characters without an end byte. Waiting for the rest has a
        // limit, or a stream that never ends would keep the module reading for good.
        QByteArray endless = "\x02" + QByteArray(80, '0');
        QCOMPARE(op.dealRcvFrame(endless.constData(), endless.size()), int(READ_ERROR));
    }
};
TV_TEST_CLASS(TestIpAndInformation)

#include "tst_operations.moc"
