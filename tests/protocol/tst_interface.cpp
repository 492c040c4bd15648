// The C interface of the built library, loaded the way the program loads it.
#include "testregistry.h"
#include "vl408/vl408variable.h"
#include "vl408driver.h"

#include <QFileInfo>
#include <QTest>

#include <cstring>

// Loads the built library through one Vl408Library object and checks its C interface from outside:
// where the file lies, which names it exports and how calls are routed. The operation picked with
// setCommunicateType stays in force in the library, so getSendFrame and dealRcvFrame act on
// whatever was selected last. Each test that picks an operation therefore selects 0 again at its
// end. The routing tests compare whole frames byte by byte, while the malformed-reply test checks
// only result codes, frame lengths and line counts.
class TestLibraryInterface : public QObject
{
    Q_OBJECT
private:
    // Shared by all the test slots, which Qt Test runs in order of declaration, so a selector left
    // over from one is still in force in the next.
    Vl408Library m_lib;

private slots:
    void placedInLibraryFolder()
    {
        // Comes first so that a failed load is told with the loader's own text before any path is
        // compared.
        QVERIFY2(m_lib.isLoaded(), qPrintable(m_lib.errorString()));
        const QFileInfo file(Vl408Library::path());
        QCOMPARE(file.fileName(), QString("libVL408.so"));
        QCOMPARE(file.dir().dirName(), QString("library"));
    }

    // One row per exported name, so a missing export fails under its own name and the others are
    // still tried.
    void exportsTheInterface_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"intf_setCommunicateType",
                                 "intf_getSendFrame",
                                 "intf_dealRcvFrame",
                                 "intf_getData",
                                 "intf_setData",
                                 "intf_addrMerge",
                                 "intf_addrUpdate",
                                 "intf_setMachineCodeFile",
                                 "intf_isPLCRun",
                                 "intf_getPLCCapacity",
                                 "intf_setPLCClock",
                                 "intf_informationReading",
                                 "intf_setPasswordToWrite",
                                 "intf_setTypePassword",
                                 "intf_initSignalReadWrite",
                                 "intf_setUpdateRomDataNew",
                                 "intf_singleSendReceive_setActionType",
                                 "intf_monitorOnLine_setDiagnosis",
                                 "intf_monitorOnLine_refreshAddr",
                                 "intf_setPLCIP_readIPInfo",
                                 "intf_PDOMonitorData",
                                 "intf_setPLCIP",
                                 "intf_setPLCType",
                                 "intf_etherCatConfigData",
                                 "intf_getEtherCatData"})
            QTest::newRow(name) << QString(name);
    }
    void exportsTheInterface()
    {
        QFETCH(QString, name);
        QVERIFY2(m_lib.resolve(name.toLatin1().constData()), qPrintable(name));
    }

    void keepsModulesPrivate()
    {
        // resolve has to come back null for each of these. The match is by exact spelling, so a
        // renamed module function needs its new name here.
        for (const char *name :
             {"commtest_getSendFrame", "plcFuncton_dealRcvFrame", "setPLCIP_getSendFrame",
              "infoRead_dealRcvFrame", "setPLCClock_setClockInfo"})
            QVERIFY2(!m_lib.resolve(name), name);
    }

    void unselectedOperationsDoNothing_data()
    {
        // Zero, a negative number and one past the end stand beside numbers within the range. The
        // same is expected of all of them: no frame and no accepted reply.
        QTest::addColumn<int>("selector");
        QTest::newRow("none") << 0;
        QTest::newRow("extension-block query") << 29;
        QTest::newRow("firmware update") << 22;
        QTest::newRow("gap 28") << 28;
        QTest::newRow("PDO monitor") << 33;
        QTest::newRow("beyond") << 34;
        QTest::newRow("negative") << -1;
    }
    void unselectedOperationsDoNothing()
    {
        QFETCH(int, selector);
        m_lib.setCommunicateType(selector);
        char buffer[16];
        // The fill of x and the stale 77 make a write visible: buffer[0] must still be x
        // afterwards, while length must have been set to 0.
        std::memset(buffer, 'x', sizeof buffer);
        int length = 77;
        bool unknown = false;
        QCOMPARE(m_lib.getSendFrame(buffer, length, unknown), 0);
        QCOMPARE(length, 0); // a length left from an earlier frame is never sent again
        QVERIFY(!unknown);
        QCOMPARE(buffer[0], 'x');
        QByteArray ack(1, vl408::ACK);
        QStringList lines;
        // A lone ACK is a good answer to the stop command in routesByOperation. With no operation
        // behind the selector it gives SEND_ERROR and adds no text line.
        QCOMPARE(m_lib.dealRcvFrame(ack.data(), 1, &lines), int(SEND_ERROR));
        QVERIFY(lines.isEmpty());
        m_lib.setCommunicateType(0);
    }

    // The upload and online modification start with ENQ once their file is set.
    void uploadAndModificationStartWithEnq_data()
    {
        QTest::addColumn<int>("selector");
        QTest::newRow("upload") << int(COMM_UPLOAD);
        QTest::newRow("online modification") << int(COMM_MODIFICATION);
    }
    void uploadAndModificationStartWithEnq()
    {
        QFETCH(int, selector);
        m_lib.setCommunicateType(selector);
        // The function is fetched by name and cast to its type. The compiler can't compare the
        // two, so the typedef and the export have to be changed together.
        const auto setFile =
            reinterpret_cast<vl408::SetMachineCodeFileFn>(m_lib.resolve("intf_setMachineCodeFile"));
        QVERIFY(setFile);
        // The path names a file that is not expected to exist, so the first frame can't depend on
        // its contents.
        setFile(1, QStringLiteral("/nonexistent/ReadMachineCode.tmp"));
        char buffer[vl408::FrameBufferSize];
        int length = 0;
        bool unknown = false;
        QCOMPARE(m_lib.getSendFrame(buffer, length, unknown), 1);
        QCOMPARE(QByteArray(buffer, length), QByteArray(1, vl408::ENQ));
        m_lib.setCommunicateType(0);
    }

    void routesByOperation()
    {
        char buffer[vl408::FrameBufferSize];
        int length = 0;
        bool unknown = false;
        m_lib.setCommunicateType(COMM_STOP);
        QCOMPARE(m_lib.getSendFrame(buffer, length, unknown), 1);
        // The last two digits are the low byte of the sum from behind STX up to and including ETX:
        // 45h+37h+32h+35h+36h+30h+03h = 14Ch, so 4C. The literal is split because \x would
        // otherwise take the E as a further hex digit.
        QCOMPARE(QByteArray(buffer, length), QByteArray("\x02"
                                                        "E72560\x03"
                                                        "4C"));
        QByteArray ack(1, vl408::ACK);
        QCOMPARE(m_lib.dealRcvFrame(ack.data(), 1, nullptr), int(COMM_OK));

        m_lib.setCommunicateType(COMM_RUN);
        QCOMPARE(m_lib.getSendFrame(buffer, length, unknown), 1);
        QCOMPARE(QByteArray(buffer, length), QByteArray("\x02"
                                                        "E82560\x03"
                                                        "4D"));
        QByteArray nak(1, vl408::NAK);
        for (int i = 0; i < 4; ++i)
            m_lib.dealRcvFrame(nak.data(), 1, nullptr); // fourth refusal ends the run

        m_lib.setCommunicateType(COMM_INFO_READ);
        // Selecting the next operation must start it at its first frame, although the run before
        // it ended in refusals.
        QCOMPARE(m_lib.getSendFrame(buffer, length, unknown), 1);
        QCOMPARE(QByteArray(buffer, length), QByteArray("\x02V0000\x03"
                                                        "19"));

        m_lib.setCommunicateType(COMM_IP_READ);
        m_lib.setPLCType("RZ30", {});
        m_lib.setPLCIPReadIPInfo("1");
        QCOMPARE(m_lib.getSendFrame(buffer, length, unknown), 31);
        QCOMPARE(QByteArray(buffer, length), QByteArray("\x02"
                                                        "C02\x03"
                                                        "A8"));
        QVERIFY(!unknown);
        m_lib.setCommunicateType(0);
    }

    // Whatever arrives, every operation answers with a result code and keeps its bounds.
    void malformedRepliesNeverCrash()
    {
        const int operations[] = {
            COMM_TEST,      COMM_RUN,     COMM_STOP,    COMM_CLOCK,     COMM_IP_WRITE,
            COMM_INFO_READ, COMM_IP_READ, COMM_MONITOR, COMM_DIAGNOSIS, COMM_SIGNAL_READ_WRITE};
        auto addrMerge = reinterpret_cast<vl408::AddrMergeFn>(m_lib.resolve("intf_addrMerge"));
        auto initSignal = reinterpret_cast<vl408::InitSignalReadWriteFn>(
            m_lib.resolve("intf_initSignalReadWrite"));
        // The fixed seed gives the same replies in each run, so a failure can be repeated. The
        // unsigned product wraps by definition, and the upper 16 bits are taken because the low
        // bits of such a generator repeat after short periods.
        quint32 seed = 12345;
        const auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return seed >> 16;
        };
        for (const int op : operations) {
            m_lib.setPLCType(op == COMM_IP_READ ? "RZ60" : "RZ30", {});
            m_lib.setPLCClock("CLOCK:1-2-3-4-5-6-7");
            m_lib.setPLCIPReadIPInfo("1");
            m_lib.setCommunicateType(op);
            QList<VARIABLE> list;
            // A mixed registration, with 12 bits of M, so that the monitor has both word and bit
            // entries to fill from the replies.
            for (const char *name : {"D", "M", "R", "C", "Z"}) {
                VARIABLE v;
                v.name = QLatin1String(name);
                v.number = 3;
                v.count = name[0] == 'M' ? 12 : 1;
                list << v;
            }
            addrMerge(list);
            VARIABLE2 word;
            word.operand = QStringLiteral("D5");
            VARIABLE2 bit;
            bit.operand = QStringLiteral("M5");
            bit.dataType = QStringLiteral("BIT");
            initSignal({word, bit}, true);
            // No reply at all and a negative length must both be turned down. The second points at
            // a valid ACK, so only the length can give it away.
            QCOMPARE(m_lib.dealRcvFrame(nullptr, 0, nullptr) == COMM_OK, false);
            char byte = vl408::ACK;
            QVERIFY(m_lib.dealRcvFrame(&byte, -7, nullptr) != COMM_OK);
            for (int round = 0; round < 300; ++round) {
                char frame[vl408::FrameBufferSize];
                int length = 0;
                bool unknown = false;
                m_lib.getSendFrame(frame, length, unknown);
                QVERIFY(length >= 0 && length <= vl408::FrameBufferSize);
                // 1 to 96 bytes. A framed reply is drawn from the hex digits, STX and ETX, index 0
                // to 17, which leaves out the literal's closing zero. The others hold arbitrary
                // bytes.
                QByteArray reply(int(next() % 96) + 1, '\0');
                const bool framed = next() % 2;
                for (char &c : reply)
                    c = framed ? "0123456789ABCDEF\x02\x03"[next() % 18] : char(next());
                // ETX third from the end leaves two bytes for the checksum, so the reply has the
                // tail of a real frame and can get further into the parsing.
                if (framed && reply.size() > 3)
                    reply[reply.size() - 3] = vl408::ETX;
                QStringList lines;
                const int result = m_lib.dealRcvFrame(reply.data(), reply.size(), &lines);
                // The codes are compared as one range, so a new result code has to lie between
                // these two or the bounds must move.
                QVERIFY2(result >= SEND_ERROR && result <= PROHIBIT_READ_WRITE_REG,
                         qPrintable(QString::number(result)));
                QVERIFY(lines.size() <= 5);
            }
        }
        m_lib.setCommunicateType(0);
    }

    void valueAccessOutsideMonitoring()
    {
        m_lib.setCommunicateType(COMM_CLOCK);
        // Four different bytes show whether anything was copied: with the clock selected, getData
        // returns 0 and leaves the buffer alone.
        unsigned char buffer[4] = {1, 2, 3, 4};
        QCOMPARE(m_lib.getData("D", 0, 4, buffer), 0);
        QCOMPARE(buffer[0], 1);
        QCOMPARE(buffer[3], 4);
        m_lib.setCommunicateType(0);
    }

    void runFlagAndCapacity()
    {
        bool run = true;
        const bool result = m_lib.isPLCRun(run);
        QCOMPARE(result, run);
        // A call that sets nothing would leave the -1 in place and fail the checks below.
        int steps = -1, notes = -1;
        m_lib.getPLCCapacity(steps, notes);
        QVERIFY(steps >= 0);
        QVERIFY(notes >= 0);
    }
};
// The include of the moc output has to follow the class, because a Q_OBJECT class defined in a
// .cpp file gets its meta-object code only that way.
TV_TEST_CLASS(TestLibraryInterface)

#include "tst_interface.moc"
