// Fault diagnosis (operation 7) and the one-shot signal read and write (operation 21),
// against the emulated controller and through the library's C interface.
#include "plcdiagnosis.h"
#include "programcommunication.h"
#include "signalreadwrite.h"
#include "testregistry.h"
#include "vl408driver.h"

#include <QTest>

using tvemu::Controller;
using tvemu::ControllerConfig;
using tvemu::Fault;

namespace {

// Steps the diagnosis and signal modules through getSendFrame and dealRcvFrame and compares
// frames, return values and report lines with fixed expectations. A diagnosis or signal read has
// two stages: a request that registers addresses in the controller, then a read of the result
// area, so a refused request or a spoiled result decides which frame goes next. Signal writes have
// no second stage and send one frame per operand. Some tests check frames alone, others exchange
// them with the emulated Controller, with faults injected where needed, and one in each class goes
// through Vl408Library.
ControllerConfig running(const QString &model)
{
    ControllerConfig c;
    c.model = model;
    c.running = true;
    return c;
}

// Drops the leading STX and the last three bytes, ETX and two checksum digits. The 13-byte frame
// around E00179043 gives back those 9 characters.
QByteArray body(const QByteArray &frame)
{
    return frame.mid(1, frame.size() - 4);
}

QStringList bodies(const Exchange &ex)
{
    QStringList out;
    for (const QByteArray &f : ex.frames)
        out << QString::fromLatin1(body(f));
    return out;
}

// The value matters for writes; reads leave it at 0. A FLOAT is passed as the integer holding its
// bit pattern.
VARIABLE2 operand(const QString &name, const QString &type = QStringLiteral("WORD"), int value = 0)
{
    VARIABLE2 v;
    v.operand = name;
    v.dataType = type;
    v.writeValue = value;
    return v;
}

// Steps a module a fixed number of frames (the diagnosis never ends by itself).
template <typename Module>
QList<int> steps(Controller &c, Module &m, int count, QList<QByteArray> &sent, QStringList &lines)
{
    // Sent frames and report lines are appended to the caller's lists, not replaced, so a caller
    // that checks positions in them must clear them between two calls.
    QList<int> results;
    for (int i = 0; i < count; ++i) {
        char buffer[vl408::FrameBufferSize];
        int length = 0;
        m.getSendFrame(buffer, length);
        sent << QByteArray(buffer, length);
        const QByteArray reply = c.respond(QByteArray(buffer, length)).bytes;
        results << m.dealRcvFrame(reply.constData(), reply.size(), &lines);
    }
    return results;
}

} // namespace

// QTest runs each private slot as a test and calls a slot named with the _data suffix first to
// build the rows for its namesake.
class TestFaultDiagnosis : public QObject
{
    Q_OBJECT
private slots:
    void frames_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("requestLength");
        QTest::addColumn<QByteArray>("requestChecksum");
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<int>("replyLength");
        // The result frame asks for 43h = 67 bytes, which come back as 134 hex digits plus 4
        // framing bytes, hence 138. The literal is split after \x02 because a hex escape would
        // otherwise swallow the E and the digits behind it.
        QTest::newRow("RZ50") << "RZ50" << 97 << QByteArray("B0")
                              << QByteArray("\x02"
                                            "E00179043\x03"
                                            "E0")
                              << 138;
        QTest::newRow("RZ60") << "RZ60" << 97 << QByteArray("B0")
                              << QByteArray("\x02"
                                            "E00179043\x03"
                                            "E0")
                              << 138;
        // This layout reads 36h = 54 bytes, so the reply is 2 * 54 + 4 = 112. The changed length
        // digits also move the checksum from E0 to E2.
        QTest::newRow("RZ30") << "RZ30" << 105 << QByteArray("25")
                              << QByteArray("\x02"
                                            "E00179036\x03"
                                            "E2")
                              << 112;
    }
    void frames()
    {
        QFETCH(QString, model);
        QFETCH(int, requestLength);
        QFETCH(QByteArray, requestChecksum);
        QFETCH(QByteArray, result);
        QFETCH(int, replyLength);
        plcDiagnosis d;
        d.setPlcType(model);
        // addrMerge starts a diagnosis: the next getSendFrame builds the request, and later ones
        // build the result read.
        QCOMPARE(d.addrMerge(), 1);
        char buffer[vl408::FrameBufferSize];
        int length = 0;
        // The return value is the reply length to wait for: 1 for the request, the full text frame
        // for a result read.
        QCOMPARE(d.getSendFrame(buffer, length), 1);
        QCOMPARE(length, requestLength);
        QCOMPARE(QByteArray(buffer + length - 2, 2), requestChecksum);
        // No reply is handed in between these calls, so the change from request to result read
        // happens on sending. Repeating it three times shows that the module keeps polling the
        // result area.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(d.getSendFrame(buffer, length), replyLength);
            QCOMPARE(QByteArray(buffer, length), result);
        }
        d.addrMerge(); // a new diagnosis sends the request once more
        QCOMPARE(d.getSendFrame(buffer, length), 1);
    }

    // The diagnosis request of the firmware the connection test found, versions ordered
    // by their numbers: the RZ60's 32-bit form from v1.08 on; a version that is none is
    // the oldest.
    void layoutByFirmware_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<int>("layout");
        // The column holds int, so the enum values are cast here and cast back before the expected
        // frame is built.
        const int rz60 = int(plcdiagnosis::Layout::Rz60), rz50 = int(plcdiagnosis::Layout::Rz50);
        QTest::newRow("RZ60 v1.07") << "RZ60"
                                    << "v1.07" << rz50;
        // The minor number 8 equals 08, so a version written without the leading zero still
        // reaches the v1.08 boundary.
        QTest::newRow("RZ60 v1.8") << "RZ60"
                                   << "v1.8" << rz60;
        QTest::newRow("RZ60 v1.100") << "RZ60"
                                     << "v1.100" << rz60;
        // Compared as text, a capital V would sort before the small one and make this version look
        // older than v1.08.
        QTest::newRow("RZ60 V1.20") << "RZ60"
                                    << "V1.20" << rz60;
        // By text x would sort after v and count as newer; since the string is no version, the
        // older form is expected.
        QTest::newRow("RZ60 malformed") << "RZ60"
                                        << "x1.20" << rz50;
        QTest::newRow("RZ60 none") << "RZ60"
                                   << "" << rz50;
        QTest::newRow("RZ50 v1.100") << "RZ50"
                                     << "v1.100" << rz50;
        // Outside the RZ50 and RZ60 models a high firmware number does not change the layout.
        QTest::newRow("RZ30 v1.100") << "RZ30"
                                     << "v1.100" << int(plcdiagnosis::Layout::Other);
    }
    void layoutByFirmware()
    {
        QFETCH(QString, model);
        QFETCH(QString, firmware);
        QFETCH(int, layout);
        // The version is static and not part of the module, so it must be set before the request
        // is built.
        programCommunication::m_plcVersion = firmware;
        plcDiagnosis d;
        d.setPlcType(model);
        d.addrMerge();
        char buffer[vl408::FrameBufferSize];
        int length = 0;
        QCOMPARE(d.getSendFrame(buffer, length), 1);
        // Cleared before the frame comparison because a failing QCOMPARE returns at once and would
        // leave the version set for the tests that follow.
        programCommunication::m_plcVersion.clear();
        QCOMPARE(QByteArray(buffer, length),
                 plcdiagnosis::requestFrame(plcdiagnosis::Layout(layout)));
    }

    void reports_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("lines");
        // Other models: SM8060 and SM8062 set (flags 05h) - values 0 and 2 are shown.
        QTest::newRow("RZ40") << "RZ40" << QStringList{"Fault Diagnosis",
                                                       "11",
                                                       "0",
                                                       "13",
                                                       "0",
                                                       "0",
                                                       "0",
                                                       "0",
                                                       "0",
                                                       "19",
                                                       "20",
                                                       "1",
                                                       "0"};
        // This layout shows all ten SD8060 values whatever the flags are. SD8301 (5) and SD8461
        // (65535) appear among the registers after them, and the last two lines are flags.
        QTest::newRow("RZ52") << "RZ52"
                              << QStringList{"Fault Diagnosis",
                                             "11",
                                             "12",
                                             "13",
                                             "14",
                                             "15",
                                             "16",
                                             "17",
                                             "18",
                                             "19",
                                             "20",
                                             "0",
                                             "0",
                                             "5",
                                             "0",
                                             "0",
                                             "0",
                                             "65535",
                                             "1",
                                             "0"};
    }
    void reports()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, lines);
        // There is no separate RZ40 setup: the module is told RZ40 while the emulated controller
        // runs as an RZ30.
        Controller c(running(model == "RZ40" ? "RZ30" : model));
        // SD8060 to SD8069 get 11 to 20, so a line in the report tells which register it came
        // from. For the RZ40 the values 12 and 14 to 18 must turn into 0, since their flags stay
        // clear.
        for (int n = 0; n < 10; ++n)
            c.setDevice("SD", 8060 + n, 11 + n);
        c.setDevice("SD", 8301, 5);
        // Diagnosis values are shown unsigned: FFFFh must appear as 65535, not as -1.
        c.setDevice("SD", 8461, 0xFFFF);
        c.setDevice("SM", 8060, 1);
        c.setDevice("SM", 8062, 1);
        plcDiagnosis d;
        d.setPlcType(model);
        d.addrMerge();
        QList<QByteArray> sent;
        QStringList got;
        // The first step is the request and adds no lines; the second reads the result area and
        // delivers the whole report.
        QCOMPARE(steps(c, d, 2, sent, got), QList<int>({READ_OK, READ_OK}));
        QCOMPARE(got, lines);
    }

    void badReplies()
    {
        Controller c(running("RZ30"));
        plcDiagnosis d;
        d.setPlcType("RZ30");
        d.addrMerge();
        QList<QByteArray> sent;
        QStringList lines;
        // Both faults match the result read and not the request. With two bad checksums and one
        // short reply, three result reads in a row fail.
        c.addFault(Fault(Fault::BadChecksum, "E001790", 2));
        c.addFault(Fault(Fault::Short, "E001790", 1));
        // Step one is the request. The first two bad results still return READ_OK without adding a
        // line, and the third in a row returns READ_ERROR.
        QCOMPARE(steps(c, d, 4, sent, lines), QList<int>({READ_OK, READ_OK, READ_OK, READ_ERROR}));
        QVERIFY(lines.isEmpty());
        // The module goes on after the error without another addrMerge: the next result read
        // yields the title and its 12 values.
        QCOMPARE(steps(c, d, 1, sent, lines), QList<int>({READ_OK}));
        QCOMPARE(lines.size(), 13);
    }

    // A request the controller refused registered nothing: it goes again before the
    // result area is read, or the diagnosis would report whatever an earlier read left
    // registered there.
    void refusedRequestIsSentAgain()
    {
        Controller c(running("RZ30"));
        for (int n = 0; n < 10; ++n)
            c.setDevice("SD", 8060 + n, 11 + n);
        c.setDevice("SM", 8060, 1);
        c.setDevice("D", 0, 4321);
        QList<QByteArray> sent;
        QStringList lines;
        // One step registers D0 and stops before reading it, so the controller's result area still
        // belongs to this earlier list when the diagnosis starts.
        signalReadWrite earlier;
        earlier.initSignalRead({operand("D0")});
        QCOMPARE(steps(c, earlier, 1, sent, lines), QList<int>({READ_OK}));

        plcDiagnosis d;
        d.setPlcType("RZ30");
        d.addrMerge();
        // Added after the earlier list has gone out, because that list starts with E101400 too and
        // would use up the single NAK.
        c.addFault(Fault(Fault::Nak, "E101400", 1));
        sent.clear();
        lines.clear();
        // The three steps are the refused request, the same request again and the result read. The
        // refusal itself is reported as READ_OK.
        QCOMPARE(steps(c, d, 3, sent, lines), QList<int>({READ_OK, READ_OK, READ_OK}));
        QCOMPARE(sent.at(1), sent.at(0));
        QCOMPARE(body(sent.at(2)), QByteArray("E00179036"));
        // The value 11 comes from SD8060; 4321 from D0 would show that the earlier list was still
        // registered.
        QCOMPARE(lines.mid(0, 2), QStringList({"Fault Diagnosis", "11"}));
    }

    void lowerCaseDigits()
    {
        plcDiagnosis d;
        d.setPlcType("RZ50");
        d.addrMerge();
        // 67 bytes as hex digits, the 43h bytes that the RZ50 result frame asks for.
        QByteArray data = QByteArray(67 * 2, '0');
        // Words arrive low byte first, so ab00 is 00ABh = 171; the small letters must parse like
        // capitals.
        data.replace(0, 4, "ab00"); // 171
        // The last byte, at index 66, holds the flags. The value 03 sets its two lowest bits,
        // which become the last two report lines.
        data.replace(66 * 2, 2, "03");
        const QByteArray reply = Controller::textFrame(data);
        QStringList lines;
        QCOMPARE(d.dealRcvFrame(reply.constData(), reply.size(), &lines), int(READ_OK));
        QCOMPARE(lines.value(1), QString("171"));
        QCOMPARE(lines.mid(18), QStringList({"1", "1"}));
    }

    void throughTheInterface()
    {
        Vl408Library lib;
        QVERIFY(lib.isLoaded());
        auto addrMerge = reinterpret_cast<vl408::AddrMergeFn>(lib.resolve("intf_addrMerge"));
        lib.setPLCType("RZ30", {});
        lib.setCommunicateType(COMM_DIAGNOSIS);
        // The interface function takes a variable list for other operations; the diagnosis has its
        // own fixed addresses, so an empty list does.
        QList<VARIABLE> ignored;
        QCOMPARE(addrMerge(ignored), 1);
        char buffer[vl408::FrameBufferSize];
        int length = 0;
        bool unknown = false;
        QCOMPARE(lib.getSendFrame(buffer, length, unknown), 1);
        QCOMPARE(length, 105);
        // The second call already asks for the result area, with the same 112-byte reply as in the
        // direct test.
        QCOMPARE(lib.getSendFrame(buffer, length, unknown), 112);
        lib.setCommunicateType(0);
    }
};

class TestSignalReadWrite : public QObject
{
    Q_OBJECT
private slots:
    void readFrames()
    {
        signalReadWrite s;
        // Words and bits are mixed on purpose: M5 stands third in the list, but its address goes
        // to the end of the frame.
        s.initSignalRead({operand("SD8013"), operand("D7507"), operand("M5", "BIT"),
                          operand("32CV201", "DWORD"), operand("R3")});
        // After E101400 comes the byte count 10h = 16, the word count 4, C1 and the bit count 1,
        // then the addresses low byte first. SD8013 is 801Ah and goes out as 1A80. R3 takes two
        // fields, C0FF and 0300, while the 32-bit counter takes one.
        QCOMPARE(body(s.frame()), QByteArray("E10"
                                             "1400"
                                             "10"
                                             "04"
                                             "C1"
                                             "0100"
                                             "1A80"
                                             "A67A"
                                             "040C"
                                             "C0FF"
                                             "0300"
                                             "0540"));
        // Six address fields of four digits, plus 17 characters before them and 4 bytes of
        // framing.
        QCOMPARE(s.frame().size(), 4 * 6 + 21);
        // 2Bh = 43 bytes: 32 fixed ones, then 2 + 2 + 4 + 2 for the words and one byte for the
        // bit. The reply length is 2 * 43 + 4 = 90.
        QCOMPARE(s.resultFrame(), programCommunication::textFrame("E0017902B"));
        QCOMPARE(s.resultReplyLength(), 90);

        // Without words the word count is 00. X and Y numbers are octal, so Y10 is bit 8. Both
        // bits share one result byte, which gives 32 + 1 = 21h.
        s.initSignalRead({operand("X7", "BIT"), operand("Y10", "BIT")});
        QCOMPARE(body(s.frame()), QByteArray("E10"
                                             "1400"
                                             "08"
                                             "00"
                                             "C1"
                                             "0200"
                                             "0765"
                                             "085E"));
        QCOMPARE(body(s.resultFrame()), QByteArray("E00179021"));
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("word");
        QTest::addColumn<int>("address");
        // Equal to what the SD formula below gives for SD8029, so V0 is addressed like a special
        // register.
        QTest::newRow("V0") << "V0" << true << 0x803A;
        QTest::newRow("Z0") << "Z0" << true << 0x8038;
        QTest::newRow("V1") << "V1" << true << 0x816E;
        QTest::newRow("Z1") << "Z1" << true << 0x816C;
        // SD has two ranges: 1E00h + 2 * 100 here, and 8000h + 2 * (8013 - 8000) in the next row.
        QTest::newRow("SD100") << "SD100" << true << 0x1EC8;
        QTest::newRow("SD8013") << "SD8013" << true << 0x801A;
        QTest::newRow("X17 octal") << "X17" << false << 0x650F;
        // Octal 400 is 256, one past what two hex digits can hold; address 0 is expected, not a
        // neighbouring device's address.
        QTest::newRow("X400 octal") << "X400" << false << 0;
        QTest::newRow("SM8002") << "SM8002" << false << 0x6002;
        QTest::newRow("CO3") << "CO3" << false << 0x9703;
        // A name without a usable number gets the address of D0.
        QTest::newRow("not a number") << "Dx" << true << 0x4000;
    }
    void addresses()
    {
        QFETCH(QString, name);
        QFETCH(bool, word);
        QFETCH(int, address);
        QString prefix;
        // Starts at -1 so that a number splitOperand leaves unset cannot pass for a parsed 0.
        int number = -1;
        signalReadWrite::splitOperand(name, word, false, prefix, number);
        QCOMPARE(int(word ? signalReadWrite::wordAddress(prefix, number)
                          : signalReadWrite::bitAddress(prefix, number)),
                 address);
    }

    void readAgainstController()
    {
        Controller c(running("RZ30"));
        c.setDevice("SD", 8013, 5);
        c.setDevice("D", 7507, 0xFFFE);
        c.setDevice("M", 5, 1);
        // The operand is declared FLOAT below, yet the line shows the raw 32 bits as a signed
        // integer, -1.
        c.setDevice("32CV", 201, 0xFFFFFFFFll);
        c.setDevice("R", 3, 9);
        c.setDevice("X", 7, 1);
        signalReadWrite s;
        s.initSignalRead({operand("SD8013"), operand("D7507"), operand("M5", "BIT"),
                          operand("32CV201", "FLOAT"), operand("R3"), operand("X7", "BIT"),
                          operand("M6", "BIT")});
        const Exchange ex = runModule(c, s);
        QCOMPARE(ex.result, int(COMM_OK));
        // The lines follow the frame's order, not the list's: the words SD8013, D7507, 32CV201 and
        // R3 come first, then the bits M5, X7 and M6. A caller must match them up accordingly.
        // FFFEh is shown signed, as -2.
        QCOMPARE(ex.lines, QStringList({"Signal Read", "5", "-2", "-1", "9", "1", "1", "0"}));
        QCOMPARE(ex.frames.size(), 2);
    }

    void badRepliesRestartTheRead()
    {
        Controller c(running("RZ30"));
        // Three spoiled results are survived and the fourth try succeeds, with the list registered
        // anew before each try.
        c.addFault(Fault(Fault::Short, "E001790", 3));
        signalReadWrite s;
        s.initSignalRead({operand("D0"), operand("D1")});
        Exchange ex = runModule(c, s);
        QCOMPARE(ex.result, int(COMM_OK));
        QCOMPARE(bodies(ex).count("E00179024"), 4);
        QCOMPARE(bodies(ex).count(QString::fromLatin1(body(s.frame()))),
                 4); // the list goes again each time
        // The same module runs again without a new init; four refusals end it with READ_ERROR and
        // no lines.
        c.addFault(Fault(Fault::Nak, QByteArray(), 4));
        ex = runModule(c, s);
        QCOMPARE(ex.result, int(READ_ERROR));
        QVERIFY(ex.lines.isEmpty());
        // A result area that never reads well, the list accepted each time: the read
        // gives up after four tries.
        c.clearFaults();
        c.addFault(Fault(Fault::Nak, "E001790", -1));
        ex = runModule(c, s);
        QCOMPARE(ex.result, int(READ_ERROR));
        QCOMPARE(bodies(ex).count("E00179024"), 4);
        QVERIFY(ex.lines.isEmpty());
    }

    void listsThatDoNotFitAreRefused()
    {
        QList<VARIABLE2> many;
        // The 126 bit addresses need 4 + 2 * 126 = 256 bytes, one more than the two-digit byte
        // count of the request can express.
        for (int i = 0; i < 126; ++i)
            many << operand(QStringLiteral("M%1").arg(i), "BIT");
        signalReadWrite s;
        s.initSignalRead(many);
        char buffer[vl408::FrameBufferSize];
        // Preset to a value other than 0, so the check below proves that a refusal resets the
        // length.
        int length = 9;
        QCOMPARE(s.getSendFrame(buffer, length), 0);
        QCOMPARE(length, 0);
        QList<VARIABLE2> words;
        // Here the reply is what overflows: the list takes 228 bytes, but the result would be 32 +
        // 224 = 256, too much for two hex digits. With 111 words it is 254 and fits.
        for (int i = 0; i < 112; ++i)
            words << operand(QStringLiteral("D%1").arg(i));
        s.initSignalRead(words); // 224 value bytes
        QCOMPARE(s.getSendFrame(buffer, length), 0);
        words.removeLast();
        s.initSignalRead(words);
        QCOMPARE(s.getSendFrame(buffer, length), 1);
    }

    void writes()
    {
        Controller c(running("RZ30"));
        // Preset to 1, so that the reset of M11 below shows as a change.
        c.setDevice("M", 11, 1);
        signalReadWrite s;
        // A nonzero bit value does not by itself mean on: 257 sets M10, while 2 resets M11.
        QVERIFY(s.initSignalWrite({operand("M10", "BIT", 257), operand("M11", "BIT", 2),
                                   operand("D100", "WORD", 1234),
                                   operand("D200", "DWORD", 0x12345678), operand("R7", "WORD", 5),
                                   operand("D300", "FLOAT", 0x3FC00000)})); // 1.5
        const Exchange ex = runModule(c, s);
        QCOMPARE(ex.result, int(COMM_OK));
        // One frame per operand, in list order. E7 sets and E8 resets a bit whose address is low
        // byte first, but word frames put the address high byte first: 40C8 is 4000h + 2 * 100 for
        // D100. The value stays low byte first, so 1234 = 04D2h goes out as D204. R has its own
        // E16 form with the plain offset 2 * 7 = 0Eh.
        QCOMPARE(bodies(ex), QStringList({"E70A40", "E80B40",
                                          "E10"
                                          "40C8"
                                          "02"
                                          "D204",
                                          "E10"
                                          "4190"
                                          "04"
                                          "78563412",
                                          "E16"
                                          "000E"
                                          "02"
                                          "0500",
                                          "E10"
                                          "4258"
                                          "04"
                                          "0000C03F"}));
        QCOMPARE(c.device("M", 10), qint64(1));
        QCOMPARE(c.device("M", 11), qint64(0));
        QCOMPARE(c.device("D", 100), qint64(1234));
        // The upper half of the 32-bit value lands in the next register, D201.
        QCOMPARE(c.device("D", 201), qint64(0x1234));
        QCOMPARE(c.device("R", 7), qint64(5));
        QCOMPARE(c.device("D", 301), qint64(0x3FC0));
        // An empty list is refused at init, before any frame can be asked for.
        QVERIFY(!s.initSignalWrite({}));
    }

    void throughTheInterface()
    {
        Vl408Library lib;
        QVERIFY(lib.isLoaded());
        auto init =
            reinterpret_cast<vl408::InitSignalReadWriteFn>(lib.resolve("intf_initSignalReadWrite"));
        init({operand("D0")}, true);
        lib.setCommunicateType(COMM_SIGNAL_READ_WRITE);
        char buffer[vl408::FrameBufferSize];
        int length = 0;
        bool unknown = false;
        QCOMPARE(lib.getSendFrame(buffer, length, unknown), 1);
        // One word, no bits: byte count 06, word count 01, C1, bit count 0000 and D0 as 4000h low
        // byte first.
        QCOMPARE(body(QByteArray(buffer, length)), QByteArray("E10140006"
                                                              "01C10000"
                                                              "0040"));
        // 34 bytes are expected: the 32 fixed ones and two for D0.
        QCOMPARE(lib.getSendFrame(buffer, length, unknown), 2 * 34 + 4);
        lib.setCommunicateType(0);
    }
};

// Both classes declare Q_OBJECT in a source file, so the generated moc file has to be included
// after them.
TV_TEST_CLASS(TestFaultDiagnosis)
TV_TEST_CLASS(TestSignalReadWrite)
#include "tst_diagnosis.moc"
