// The register trace's sampling thread: its frames and register order without a link, and
// its exchange with the controller emulator over a connection of its own, faults included.
#include "controller.h"
#include "linksettings.h"
#include "tcpemulator.h"
#include "testregistry.h"
#include "testtiming.h"
#include "tracethread.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include <memory>

// Checks that a list of registers becomes the right registration and read frames, then that the
// sampling thread carries the same exchange through with an emulated controller. The first class
// calls prepare() and compares the frames byte by byte. The second gives each test its own
// Controller and TcpEmulator, points the Ethernet target at them, and reads the samples back with
// getData() while the thread runs. Samples arrive asynchronously, so a test polls for a first
// value before it compares the rest, and counts errors after the thread has ended. The timings and
// the target provider are shared state, which init() changes and cleanup() puts back.
Q_DECLARE_METATYPE(TraceAddress)

using tvemu::Controller;
using tvemu::ControllerConfig;
using tvemu::Fault;

namespace {

// Consecutive numbers give distinct registers, so count is also the number of registers left after
// sorting and removal of duplicates. A count of 0 gives an empty list.
QList<TraceAddress> registers(const QString &name, int count, int first = 0)
{
    QList<TraceAddress> out;
    for (int i = 0; i < count; ++i)
        out.append({name, first + i});
    return out;
}

// One string such as "D1 D4" lets a single comparison check both the members and their order.
QString names(const QList<TraceAddress> &list)
{
    QStringList out;
    for (const TraceAddress &a : list)
        out << a.name + QString::number(a.number);
    return out.join(QLatin1Char(' '));
}

// Drops the STX in front and three characters behind, the ETX and two checksum digits: 1 + 3 = 4.
// A frame of 21 characters leaves 17.
QByteArray text(const QByteArray &frame)
{
    return frame.mid(1, frame.size() - 4);
}

} // namespace

class TestTraceFrames : public QObject
{
    Q_OBJECT
private slots:
    void emptyRegistration()
    {
        // prepare() builds the frames without starting the thread, so these tests need no
        // connection.
        monitorThread t;
        QVERIFY(t.prepare({}, false));
        QCOMPARE(t.registrationFrames().size(), 1);
        const QByteArray f = t.registrationFrames().first().data;
        // After E10 come the table address 1400, the byte count 04 and the four bytes 00 C1 00 00,
        // which hold no words and no bits. The checksum adds the characters after the STX up to
        // and including the ETX: 0x366 here, of which the low two digits, 66, are sent.
        QCOMPARE(f, QByteArray("\x02"
                               "E10140004"
                               "00C10000\x03"
                               "66"));
        QCOMPARE(f.size(), 21);
    }

    void readFrame()
    {
        monitorThread t;
        // Mixed on purpose: D4 stands before D1, and bits stand between the words, so the lists
        // below show that prepare() separates words from bits and sorts each kind.
        QList<TraceAddress> list{{"M", 0}, {"D", 4}, {"X", 3}, {"D", 1}, {"Y", 7}};
        QVERIFY(t.prepare(list, false));
        // 0x25 is 37 bytes: two words take 4, three bits share 1, and 32 more are part of the read
        // whatever the registers are.
        QCOMPARE(t.readFrame().data, QByteArray("\x02"
                                                "E00179025\x03"
                                                "E0"));
        // Each byte travels as two hex digits: 37 * 2 = 74, plus STX, ETX and two checksum digits
        // makes 78.
        QCOMPARE(t.readFrame().replyLength, 78);
        QCOMPARE(names(t.wordList()), QString("D1 D4"));
        QCOMPARE(names(t.bitList()), QString("M0 X3 Y7"));
        // Word count 2, C1, three bits, then the words and bits in list order.
        QCOMPARE(text(t.registrationFrames().first().data), QByteArray("E1014000E02C10300"
                                                                       "0240"
                                                                       "0840"
                                                                       "0040"
                                                                       "0365"
                                                                       "075E"));
    }

    // A frame carries at most 0xFE = 254 data bytes. The first spends 4 on the counts and has room
    // for 125 two-byte entries; a following one has room for 127, hence the steps at 126 and 253.
    void frameSplit_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<QStringList>("heads"); // text up to the first entry of each frame
        QTest::addColumn<QList<int>>("lengths");
        // The length is 1 for STX, 9 for command, address and byte count, 254 * 2 = 508 for the
        // data and 3 for ETX and checksum: 521.
        QTest::newRow("125 in the first") << 125 << QStringList{"E101400FE"} << QList<int>{521};
        // The second frame goes on at table address 0x1400 + 0xFE = 0x14FE and holds one entry of
        // two bytes: 1 + 9 + 4 + 3 = 17.
        QTest::newRow("126: a second frame")
            << 126 << QStringList{"E101400FE", "E1014FE02"} << QList<int>{521, 17};
        QTest::newRow("252 fill two")
            << 252 << QStringList{"E101400FE", "E1014FEFE"} << QList<int>{521, 521};
        QTest::newRow("253 start a third")
            << 253 << QStringList{"E101400FE", "E1014FEFE", "E1015FC02"}
            << QList<int>{521, 521, 17};
    }
    void frameSplit()
    {
        QFETCH(int, entries);
        QFETCH(QStringList, heads);
        QFETCH(QList<int>, lengths);
        monitorThread t;
        // Bits keep the read small; 9 of 253 bits are 32 bytes.
        QVERIFY(t.prepare(registers("M", entries), false));
        const QList<TraceFrame> frames = t.registrationFrames();
        QCOMPARE(frames.size(), heads.size());
        for (int i = 0; i < frames.size(); ++i) {
            QVERIFY2(text(frames[i].data).startsWith(heads[i].toLatin1()), frames[i].data.left(20));
            QCOMPARE(frames[i].data.size(), lengths[i]);
            // A registration frame is answered by a single ACK byte, so the thread has one byte to
            // wait for, whatever the size of the frame.
            QCOMPARE(frames[i].replyLength, 1);
            // The checksum is taken over the frame from its STX to its ETX, with the two checksum
            // digits cut off.
            QCOMPARE(frames[i].data.right(2), monitorThread::checksum(frames[i].data.chopped(2)));
        }
        // The entries follow each other without gaps: the last one is the last register.
        const quint16 last = monitorThread::deviceAddress("M", entries - 1, false);
        const QByteArray tail = text(frames.last().data).right(4);
        // An entry is sent low byte first: "0440" stands for 0x4004. The shift binds tighter than
        // the bitwise or, so just the second byte is moved up.
        QCOMPARE(quint16(tail.left(2).toUInt(nullptr, 16) | tail.mid(2).toUInt(nullptr, 16) << 8),
                 last);
    }

    // Insertion keeps the list sorted and free of duplicates at every step: the second D1 is
    // dropped. Names follow a fixed device order, not the alphabet, which puts Z before V, V
    // before D and D before SD; numbers count within one name.
    void order()
    {
        QList<TraceAddress> list;
        for (int n : {5, 1, 3, 1})
            monitorThread::insertAddress(list, {"D", n});
        QCOMPARE(names(list), QString("D1 D3 D5"));
        monitorThread::insertAddress(list, {"V", 2});
        monitorThread::insertAddress(list, {"SD", 8000});
        monitorThread::insertAddress(list, {"D", 4});
        monitorThread::insertAddress(list, {"D", 9});
        monitorThread::insertAddress(list, {"Z", 2});
        QCOMPARE(names(list), QString("Z2 V2 D1 D3 D4 D5 D9 SD8000"));
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("rz50");
        QTest::addColumn<int>("address");
        // In the classic map V0 stands apart from the higher V numbers, while from 1 on Z and V
        // alternate in steps of two bytes: V1 at 0x816E, Z3 at 0x8174. In the RZ50 map Z1 follows
        // V0 directly, at 0x80A2 + 2.
        QTest::newRow("V0 classic") << "V" << 0 << false << 0x803A;
        QTest::newRow("V1 classic") << "V" << 1 << false << 0x816E;
        QTest::newRow("Z3 classic") << "Z" << 3 << false << 0x8174;
        QTest::newRow("V0 RZ50") << "V" << 0 << true << 0x80A2;
        QTest::newRow("Z1 RZ50") << "Z" << 1 << true << 0x80A4;
        // 32CV numbers start at 200 with four bytes each: 0x0C00 + (210 - 200) * 4 = 0x0C28. A
        // number below 200 gets the address of 200, as the next row shows.
        QTest::newRow("32CV210") << "32CV" << 210 << false << 0x0C28;
        QTest::newRow("32CV150 clamped") << "32CV" << 150 << false << 0x0C00;
        // SD has two rows of two-byte registers: from 8000 on they start at 0x8000, so 8013 gives
        // 0x8000 + 13 * 2 = 0x801A, and the low numbers start at 0x1E00, so 10 gives 0x1E14.
        QTest::newRow("SD8013") << "SD" << 8013 << false << 0x801A;
        QTest::newRow("SD10") << "SD" << 10 << false << 0x1E14;
        QTest::newRow("SM8000") << "SM" << 8000 << false << 0x6000;
        // X numbers are plain decimal here, and those from 256 on lie in a second area that starts
        // at 0: 300 - 256 = 44.
        QTest::newRow("X300") << "X" << 300 << false << 44;
        QTest::newRow("Y256") << "Y" << 256 << false << 0x0400;
        QTest::newRow("TO5") << "TO" << 5 << false << 0x9805;
        QTest::newRow("D7999") << "D" << 7999 << false << 0x7E7E;
    }
    void addresses()
    {
        QFETCH(QString, name);
        QFETCH(int, number);
        QFETCH(bool, rz50);
        QFETCH(int, address);
        QCOMPARE(int(monitorThread::deviceAddress(name, number, rz50)), address);
    }

    void countedRegisters()
    {
        monitorThread t;
        // "32CV" takes four bytes of the read, "R" two entries of the table.
        QVERIFY(t.prepare({{"32CV", 210}, {"R", 7}, {"M", 1}}, false));
        // 0x27 is 39 bytes: the fixed 32, then 4 for 32CV210, 2 for R7 and 1 for the single bit.
        QCOMPARE(text(t.readFrame().data), QByteArray("E00179027"));
        // The word count is 02 although the words take three entries, because R7 counts once and
        // fills two: C0FF, then its number as 0700. The byte count does cover them all: 4 + 4 * 2
        // = 12 = 0x0C.
        QCOMPARE(text(t.registrationFrames().first().data), QByteArray("E1014000C02C10100"
                                                                       "280C"
                                                                       "C0FF0700"
                                                                       "0140"));
    }

    void limits_data()
    {
        // QTest can hold this list type in a column because its element type is declared as a
        // metatype at the top of the file.
        QTest::addColumn<QList<TraceAddress>>("list");
        QTest::addColumn<bool>("accepted");
        // Two separate limits apply: at most 1024 registers, and a read whose byte count still
        // fits two hex digits. 1024 bits need just 128 bytes, so here the number of registers
        // decides.
        QTest::newRow("1024 bits") << registers("M", 1024) << true;
        QTest::newRow("1025 registers") << registers("M", 1024) + registers("X", 1) << false;
        QTest::newRow("111 words: 222 bytes") << registers("D", 111) << true;
        // 111 words and one bit take 223 bytes; with the fixed 32 that is 255 = 0xFF, the largest
        // count two digits can express. 112 words would need 256.
        QTest::newRow("111 words and a bit") << registers("D", 111) + registers("M", 1) << true;
        QTest::newRow("112 words: 224 bytes") << registers("D", 112) << false;
    }
    void limits()
    {
        QFETCH(QList<TraceAddress>, list);
        QFETCH(bool, accepted);
        monitorThread t;
        QCOMPARE(t.prepare(list, false), accepted);
        // startSampling() must refuse the same lists as prepare(). No emulator runs in this class,
        // so just the return value is checked, not what the thread does afterwards.
        QCOMPARE(t.startSampling(list, false), accepted);
        // Called in both cases: it ends a started thread before t goes out of scope, and must do
        // no harm when the list was refused and no thread ran.
        t.stopSampling();
    }
};
TV_TEST_CLASS(TestTraceFrames)

// Against the controller emulator over TCP.
class TestTraceSampling : public QObject
{
    Q_OBJECT
    std::unique_ptr<Controller> m_controller;
    // Declared after m_controller because it holds a bare pointer to it: members are destroyed in
    // reverse order, so the server goes first. cleanup() keeps the same order.
    std::unique_ptr<tvemu::TcpEmulator> m_server;
    monitorThread::Timings m_saved;

    void target(quint16 port)
    {
        // The provider outlives this call, so the port is captured by value.
        tvlink::setEthernetTargetProvider([port](QString &ip, int &p) {
            ip = QStringLiteral("127.0.0.1");
            p = port;
        });
    }

    // Joins the bytes from getData() low byte first. The buffer has room for two words or 32 bits,
    // so count must not exceed that. The result of getData() is dropped, so 0 can mean a value of
    // 0 or no sample; a test that must tell them apart calls getData() itself. The 64-bit result
    // keeps a value such as 0xFFFF04D2 positive.
    static qint64 value(const monitorThread &t, const QString &name, int number, int count)
    {
        uchar out[4] = {0, 0, 0, 0};
        t.getData(name, number, count, out);
        return qint64(quint32(out[0] | out[1] << 8 | out[2] << 16 | quint32(out[3]) << 24));
    }

private slots:
    void init()
    {
        // timings() returns a reference to settings that all threads of the class share, so the
        // old values are copied before they are changed.
        m_saved = monitorThread::timings();
        // Each unanswered request costs one such wait, so it bounds how long the silence cases
        // below run.
        monitorThread::timings().replyWaitMs = tvtest::scaledMs(300);
        monitorThread::timings().secondConnectMs = tvtest::scaledMs(500);
        m_controller = std::make_unique<Controller>();
        ControllerConfig cfg;
        cfg.model = QStringLiteral("RZ30");
        cfg.running = true;
        m_controller->reset(cfg);
        m_server = std::make_unique<tvemu::TcpEmulator>(m_controller.get());
        QVERIFY(m_server->start());
        target(m_server->port());
    }
    void cleanup()
    {
        m_server.reset();
        m_controller.reset();
        tvlink::setEthernetTargetProvider({});
        monitorThread::timings() = m_saved;
    }

    void values()
    {
        m_controller->setDevice("D", 1, 1234);
        m_controller->setDevice("D", 2, 0xFFFF);
        m_controller->setDevice("32CV", 210, 70000);
        m_controller->setDevice("Z", 2, 7);
        m_controller->setDevice("V", 2, 1);
        m_controller->setDevice("M", 3, 1);
        m_controller->setDevice("X", 9, 1);
        m_controller->setDevice("R", 5, 42);
        monitorThread t;
        // The spy records a signal in the thread that emits it, so its count is read after
        // stopSampling() or wait(), when the sampling thread can no longer write to it.
        QSignalSpy errors(&t, &monitorThread::communicationError);
        const QList<TraceAddress> list{{"D", 1}, {"D", 2}, {"32CV", 210}, {"Z", 2}, {"V", 2},
                                       {"R", 5}, {"M", 2}, {"M", 3},      {"X", 9}, {"SM", 8000}};
        QVERIFY(t.startSampling(list, false));
        // A single read covers every registered device, so once D1 has its value the others can be
        // compared without polling.
        TV_TRY_COMPARE(value(t, "D", 1, 1), 1234);
        // Two words in one value: D1 = 1234 = 0x04D2 is the low half and D2 = 0xFFFF the high
        // half.
        QCOMPARE(value(t, "D", 1, 2), 0xFFFF04D2);
        // 70000 does not fit 16 bits, so this fails if just half of the 32-bit counter is read.
        QCOMPARE(value(t, "32CV", 210, 2), 70000);
        QCOMPARE(value(t, "Z", 2, 2), 0x10007); // Z low, V high
        QCOMPARE(value(t, "R", 5, 1), 42);
        QCOMPARE(value(t, "M", 2, 2), 2); // M2 off, M3 on
        QCOMPARE(value(t, "X", 9, 1), 1);
        QCOMPARE(value(t, "D", 7, 1), 0); // never registered

        // The values follow the controller.
        m_controller->setDevice("D", 1, 99);
        m_controller->setDevice("M", 3, 0);
        TV_TRY_COMPARE(value(t, "D", 1, 1), 99);
        // Polled on its own, because a read may fall between the two setDevice() calls and bring
        // the new D1 with the old M3.
        TV_TRY_COMPARE(value(t, "M", 3, 1), 0);
        t.stopSampling();
        QVERIFY(t.isFinished());
        QCOMPARE(errors.count(), 0);

        // A bit never sampled clears only its own bit of the byte.
        uchar out[4] = {0xFF, 0, 0, 0};
        t.getData("Y", 0, 2, out);
        // Y0 and Y1 are bits 0 and 1: 0xFF without them is 0xFC. The caller's other six bits stay
        // as they were, and getData() still answers after the thread has stopped.
        QCOMPARE(int(out[0]), 0xFC);
        // A new start forgets the old samples.
        QVERIFY(t.startSampling({{"D", 2}}, false));
        QCOMPARE(value(t, "D", 1, 1), 0);
        TV_TRY_COMPARE(value(t, "D", 2, 1), 0xFFFF);
        t.stopSampling();
    }

    // Each model samples the devices named, by its own map: the RZ50 family's low SM and
    // SD rows reach to 4095 (SM1100 is not M1292), and RZ60 from firmware v1.08 is sampled
    // through its 32-bit areas.
    void everyModelSamplesItsDevices_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("firmware");
        // Passed as int, which QTest can store without a declaration, and turned back into the
        // enum at the start of sampling.
        QTest::addColumn<int>("family");
        QTest::newRow("RZ30") << "RZ30"
                              << "" << int(vl408map::RZC8);
        QTest::newRow("RZ50") << "RZ50"
                              << "" << int(vl408map::RZ50);
        QTest::newRow("RZ52") << "RZ52"
                              << "" << int(vl408map::RZ50);
        QTest::newRow("RZ60 v1.05") << "RZ60"
                                    << "v1.05" << int(vl408map::RZ50);
        QTest::newRow("RZ60 v1.08") << "RZ60"
                                    << "v1.08" << int(vl408map::RZ60);
    }
    void everyModelSamplesItsDevices()
    {
        QFETCH(QString, model);
        QFETCH(QString, firmware);
        QFETCH(int, family);
        ControllerConfig cfg;
        cfg.model = model;
        cfg.firmware = firmware;
        cfg.running = true;
        m_controller->reset(cfg);
        const bool lowRows = model != QLatin1String("RZ30");
        const bool wide = family == int(vl408map::RZ60);
        m_controller->setDevice("D", 10, 1234);
        m_controller->setDevice("32CV", 210, 70000);
        m_controller->setDevice("M", 5, 1);
        m_controller->setDevice("X", 7, 1);
        m_controller->setDevice("SM", 8002, 1);
        m_controller->setDevice("SD", 8013, 21);
        // Their neighbours in a wrong map: M1292 and D1292 would stand for SM1100 and SD1100.
        m_controller->setDevice("M", 1292, 0);
        // Not 0, so that a read of D1292 in place of SD1100 would give 5 instead of 77 and be told
        // from a missing sample.
        m_controller->setDevice("D", 1292, 5);
        QList<TraceAddress> list{{"D", 10}, {"32CV", 210}, {"M", 5},
                                 {"X", 7},  {"SM", 8002},  {"SD", 8013}};
        if (lowRows) {
            m_controller->setDevice("SM", 1100, 1);
            m_controller->setDevice("SD", 1100, 77);
            list << TraceAddress{"SM", 1100} << TraceAddress{"SD", 1100};
        }
        if (wide) {
            m_controller->setDevice("Y", 1023, 1); // Y1777
            m_controller->setDevice("SD", 4000, 9);
            list << TraceAddress{"Y", 1023} << TraceAddress{"SD", 4000};
        }
        monitorThread t;
        QSignalSpy errors(&t, &monitorThread::communicationError);
        QVERIFY(t.startSampling(list, vl408map::Family(family)));
        TV_TRY_COMPARE(value(t, "D", 10, 1), 1234);
        QCOMPARE(value(t, "32CV", 210, 2), 70000);
        QCOMPARE(value(t, "M", 5, 1), 1);
        QCOMPARE(value(t, "X", 7, 1), 1);
        QCOMPARE(value(t, "SM", 8002, 1), 1);
        QCOMPARE(value(t, "SD", 8013, 1), 21);
        if (lowRows) {
            QCOMPARE(value(t, "SM", 1100, 1), 1);
            QCOMPARE(value(t, "SD", 1100, 1), 77);
        }
        if (wide) {
            QCOMPARE(value(t, "Y", 1023, 1), 1);
            QCOMPARE(value(t, "SD", 4000, 1), 9);
        }
        // The values follow the controller.
        m_controller->setDevice("D", 10, 99);
        TV_TRY_COMPARE(value(t, "D", 10, 1), 99);
        t.stopSampling();
        QCOMPARE(errors.count(), 0);
    }

    // New registers while sampling runs: the registers still sampled keep their values
    // through the new registration, a new one has none (reads as not sampled) until the
    // controller answers for it, and one no longer sampled forgets its value.
    void restartKeepsSamples()
    {
        m_controller->setDevice("D", 1, 5);
        m_controller->setDevice("D", 2, 7);
        m_controller->setDevice("M", 4, 1);
        monitorThread t;
        QSignalSpy errors(&t, &monitorThread::communicationError);
        QVERIFY(t.startSampling({{"D", 1}, {"M", 4}}, false));
        TV_TRY_COMPARE(value(t, "D", 1, 1), 5);
        TV_TRY_COMPARE(value(t, "M", 4, 1), 1);
        // The same registers in another order: nothing is registered again.
        const int frames = m_controller->receivedFrames().filter(QRegExp("^E10")).size();
        // Sorting and removal of duplicates turn this list into the one already registered, so the
        // running thread has nothing to send.
        QVERIFY(t.restartSampling({{"M", 4}, {"D", 1}, {"D", 1}}, false));
        QVERIFY(t.isRunning());
        QCOMPARE(m_controller->receivedFrames().filter(QRegExp("^E10")).size(), frames);

        // The controller is silent to the new registration once: the values stay the
        // latest known meanwhile.
        m_controller->addFault(Fault(Fault::Silence, "E10140008", 1));
        QVERIFY(t.restartSampling({{"D", 1}, {"D", 2}}, false));
        uchar out[4] = {0, 0, 0, 0};
        QVERIFY(t.getData("D", 1, 1, out));
        QCOMPARE(int(out[0]), 5);
        QVERIFY(!t.getData("D", 2, 1, out));
        QVERIFY(!t.getData("D", 1, 2, out)); // a pair with an unsampled half
        QVERIFY(!t.getData("M", 4, 1, out)); // no longer sampled
        QCOMPARE(value(t, "M", 4, 1), 0);
        TV_TRY_VERIFY(t.getData("D", 2, 1, out));
        QCOMPARE(value(t, "D", 1, 2), 0x70005);
        t.stopSampling();
        QCOMPARE(errors.count(), 0);
    }

    void nothingToRead()
    {
        monitorThread t;
        QSignalSpy errors(&t, &monitorThread::communicationError);
        QVERIFY(t.startSampling({}, false));
        // With nothing to read the thread ends by itself, without stopSampling() and without an
        // error.
        QVERIFY(t.wait(tvtest::waitMs()));
        QCOMPARE(errors.count(), 0);
        // The empty registration is sent all the same, which clears the controller's table, and no
        // read follows it.
        QCOMPARE(m_controller->receivedFrames(), QStringList{"E1014000400C10000"});
    }

    void failures_data()
    {
        // The parts are the kind of fault, the start of the frames it applies to and, last, how
        // often it strikes, -1 for no end. E101400 picks the registration, E00 the reads.
        QTest::addColumn<QString>("fault"); // as the emulator parses it
        QTest::addColumn<int>("code");      // -1: sampling goes on
        QTest::newRow("four NAKs are retried") << "nak:E101400::4" << -1;
        // The fifth failure in a row ends the run with code 4, whether it is a NAK or a reply that
        // cannot be used.
        QTest::newRow("the fifth NAK ends it") << "nak:E101400::5" << 4;
        QTest::newRow("four bad sums are retried") << "checksum:E00::4" << -1;
        QTest::newRow("five bad sums") << "checksum:E00::5" << 4;
        QTest::newRow("short replies") << "short:E00::5" << 4;
        QTest::newRow("garbage") << "garbage:E00::5" << 4;
        QTest::newRow("oversized") << "oversized:E00::5" << 4;
        QTest::newRow("ACK to a read") << "foreign:E00::5" << 4;
        QTest::newRow("split replies are whole") << "split:E00::-1" << -1;
        // Lasting silence has a code of its own, 3, and as the next row shows it takes more than
        // four unanswered reads.
        QTest::newRow("silence") << "silence:E00::-1" << 3;
        QTest::newRow("four silences are retried") << "silence:E00::4" << -1;
    }
    void failures()
    {
        QFETCH(QString, fault);
        QFETCH(int, code);
        Fault f;
        QVERIFY(tvemu::parseFault(fault, f));
        m_controller->addFault(f);
        m_controller->setDevice("D", 3, 321);
        monitorThread t;
        QSignalSpy errors(&t, &monitorThread::communicationError);
        QVERIFY(t.startSampling({{"D", 3}, {"M", 1}}, false));
        if (code < 0) {
            TV_TRY_COMPARE(value(t, "D", 3, 1), 321);
            t.stopSampling();
            QCOMPARE(errors.count(), 0);
            return;
        }
        // After a fatal error the thread must end without stopSampling(), having reported exactly
        // once.
        QVERIFY(t.wait(tvtest::waitMs()));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().first().toInt(), code);
    }

    // A good reply clears the count: NAKs spread over the run never end it.
    void goodReplyResetsFailures()
    {
        m_controller->addFault(Fault(Fault::Nak, "E101400", 3));
        // Three NAKs and three bad sums make six failures, more than the five that end a run, but
        // the accepted registration between them sets the count back to 0.
        m_controller->addFault(Fault(Fault::BadChecksum, "E00", 3));
        m_controller->setDevice("D", 3, 5);
        monitorThread t;
        QSignalSpy errors(&t, &monitorThread::communicationError);
        QVERIFY(t.startSampling({{"D", 3}}, false));
        TV_TRY_COMPARE(value(t, "D", 3, 1), 5);
        t.stopSampling();
        m_controller->addFault(Fault(Fault::Nak, "E101400", 4));
        QVERIFY(t.startSampling({{"D", 3}}, false));
        // The restart dropped the old sample, so a 5 here was read anew, after four more NAKs.
        TV_TRY_COMPARE(value(t, "D", 3, 1), 5);
        t.stopSampling();
        QCOMPARE(errors.count(), 0);
    }

    void refusedRegister()
    {
        m_controller->refuseDevice("D", 8);
        monitorThread t;
        QSignalSpy errors(&t, &monitorThread::communicationError);
        QVERIFY(t.startSampling({{"D", 8}}, false));
        QVERIFY(t.wait(tvtest::waitMs()));
        QCOMPARE(errors.count(), 1);
        // A register the controller refuses is told from a faulty exchange by its own code: 5, not
        // 4.
        QCOMPARE(errors.first().first().toInt(), 5);
    }

    void noController()
    {
        // Read while the server still exists; once it is gone, nothing listens on this port and
        // the connection fails with code 0.
        const quint16 port = m_server->port();
        m_server.reset();
        target(port);
        monitorThread t;
        QSignalSpy errors(&t, &monitorThread::communicationError);
        QVERIFY(t.startSampling({{"D", 1}}, false));
        QVERIFY(t.wait(tvtest::waitMs()));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().first().toInt(), 0);
    }

    // The trace's connection beside the link's: each keeps its own registration.
    void secondConnection()
    {
        QTcpSocket link;
        link.connectToHost(QHostAddress::LocalHost, m_server->port());
        QVERIFY(link.waitForConnected(tvtest::waitMs()));
        // The link registers D0 (one word, no bits).
        QByteArray reg("\x02"
                       "E10140006"
                       "01C10000"
                       "0040\x03");
        reg += monitorThread::checksum(reg);
        link.write(reg);
        QVERIFY(link.waitForReadyRead(tvtest::waitMs()));
        QCOMPARE(link.readAll(), QByteArray(1, 0x06));
        m_controller->setDevice("D", 0, 11);
        m_controller->setDevice("M", 4, 1);

        monitorThread t;
        QVERIFY(t.startSampling({{"M", 4}}, false));
        TV_TRY_COMPARE(value(t, "M", 4, 1), 1);
        // The link's table, held under session 0, still has D0 at 0x4000 after the trace
        // registered M4 at 0x4004. The one session listed is the trace's.
        QCOMPARE(m_controller->registeredAddresses(0), QList<quint32>{0x4000});
        QCOMPARE(m_controller->registrationSessions().size(), 1);
        QCOMPARE(m_controller->registeredAddresses(m_controller->registrationSessions().first()),
                 QList<quint32>{0x4004});

        // The link still reads its own D0.
        QByteArray read("\x02"
                        "E00179022\x03");
        read += monitorThread::checksum(read);
        link.write(read);
        QByteArray reply;
        // TCP may deliver the reply in pieces. 0x22 = 34 bytes make 68 digits, plus STX, ETX and
        // checksum 72 characters; a wait that times out also ends the loop.
        while (reply.size() < 72 && link.waitForReadyRead(tvtest::waitMs()))
            reply += link.readAll();
        // The words come first in the reply, low byte first: 0B00 is 11, the value of D0.
        QCOMPARE(reply.mid(1, 4), QByteArray("0B00"));
        t.stopSampling();
    }
};
TV_TEST_CLASS(TestTraceSampling)

#include "tst_tracethread.moc"
