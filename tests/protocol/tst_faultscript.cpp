// The emulator's fault script as the transfer tests use it: faults chosen by request class,
// a controller that goes away and comes back, and values changed in transit while the
// checksum stays valid.
#include "controller.h"
#include "framefields.h"
#include "tcpemulator.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QTcpSocket>
#include <QTest>

using tvemu::Controller;
using tvemu::ControllerConfig;
using tvemu::Fault;

namespace {

QByteArray text(const QByteArray &body)
{
    return Controller::textFrame(body);
}

// A frame's reply has a valid checksum.
bool validFrame(const QByteArray &reply)
{
    if (reply.size() < 4 || reply.at(0) != tvemu::frame::STX)
        return false;
    const QByteArray body = reply.mid(1, reply.size() - 4);
    return Controller::textFrame(body) == reply;
}

} // namespace

class TestFaultScript : public QObject
{
    Q_OBJECT

private slots:
    void parsesEveryKind_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("match");
        QTest::addColumn<int>("pause");
        QTest::newRow("reconnect with a pause")
            << "reconnect:{write}:2:1:3000" << int(Fault::Reconnect) << QByteArray("{write}")
            << 3000;
        QTest::newRow("altered reads")
            << "altered:{read}::-1" << int(Fault::Altered) << QByteArray("{read}") << 1500;
        QTest::newRow("foreign force")
            << "foreign:{force}" << int(Fault::Foreign) << QByteArray("{force}") << 1500;
    }
    void parsesEveryKind()
    {
        QFETCH(QString, script);
        QFETCH(int, kind);
        QFETCH(QByteArray, match);
        QFETCH(int, pause);
        Fault f;
        QVERIFY(tvemu::parseFault(script, f));
        QCOMPARE(int(f.kind), kind);
        QCOMPARE(f.match, match);
        QCOMPARE(f.pauseMs, pause);
        QVERIFY(!tvemu::parseFault(QStringLiteral("slow"), f));
    }

    // A fault for a request class hits the frames of that class only.
    void classesSelectTheirFrames_data()
    {
        QTest::addColumn<QByteArray>("cls");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<bool>("hit");
        QTest::newRow("data write") << QByteArray("{write}") << QByteArray("E10801A02FFFF") << true;
        QTest::newRow("code write") << QByteArray("{write}") << QByteArray("E1805C020000") << true;
        QTest::newRow("RZ60 write")
            << QByteArray("{write}") << QByteArray("d0070000000020000") << true;
        QTest::newRow("write complete") << QByteArray("{write}") << QByteArray("B") << true;
        QTest::newRow("module configuration")
            << QByteArray("{write}") << QByteArray("50002ABCD") << true;
        QTest::newRow("read is no write")
            << QByteArray("{write}") << QByteArray("E00805C02") << false;
        QTest::newRow("force is no write")
            << QByteArray("{write}") << QByteArray("E72560") << false;
        QTest::newRow("force") << QByteArray("{force}") << QByteArray("E88015") << true;
        QTest::newRow("read") << QByteArray("{read}") << QByteArray("u007100000020") << true;
        QTest::newRow("password is no read") << QByteArray("{read}") << QByteArray("@06") << false;
        QTest::newRow("enq") << QByteArray("{enq}") << QByteArray(1, tvemu::frame::ENQ) << true;
    }
    void classesSelectTheirFrames()
    {
        QFETCH(QByteArray, cls);
        QFETCH(QByteArray, frame);
        QFETCH(bool, hit);
        QCOMPARE(Fault::inClass(cls, frame), hit);
        // Through the controller: a NAK for the class, the normal answer otherwise.
        Controller c;
        c.addFault(Fault(Fault::Nak, cls, -1));
        const QByteArray wire =
            frame.size() == 1 && frame.at(0) == tvemu::frame::ENQ ? frame : text(frame);
        const QByteArray reply = c.respond(wire).bytes;
        QCOMPARE(reply == QByteArray(1, tvemu::frame::NAK), hit);
    }

    // A write changed in transit is carried out changed and acknowledged; a read's
    // reply changes its value and keeps a valid checksum.
    void alteredValuesKeepTheirChecksum()
    {
        Controller c;
        c.addFault(Fault(Fault::Altered, "{write}"));
        QCOMPARE(c.respond(text("E10801A021234")).bytes, QByteArray(1, tvemu::frame::ACK));
        QCOMPARE(c.readMemory(Controller::Data, 0x801A, 2), QByteArray::fromHex("1235"));
        // The next write is not touched.
        QCOMPARE(c.respond(text("E10801C025678")).bytes, QByteArray(1, tvemu::frame::ACK));
        QCOMPARE(c.readMemory(Controller::Data, 0x801C, 2), QByteArray::fromHex("5678"));

        const QByteArray clean = c.respond(text("E00801A02")).bytes;
        QCOMPARE(clean, text("1235"));
        c.addFault(Fault(Fault::Altered, "{read}"));
        const QByteArray changed = c.respond(text("E00801A02")).bytes;
        QVERIFY(validFrame(changed));
        QVERIFY(changed != clean);
        QCOMPARE(changed.size(), clean.size());
        QCOMPARE(c.readMemory(Controller::Data, 0x801A, 2), QByteArray::fromHex("1235"));
    }

    // A controller that restarts after a reply: the reply arrives, the connection closes,
    // and connections are refused until the pause is over, then taken again.
    void reconnectIsRefusedUntilThePauseEnds()
    {
        Controller c;
        tvemu::TcpEmulator server(&c);
        QVERIFY(server.start());
        const quint16 port = server.port();
        const int pause = 600;
        Fault restart(Fault::Reconnect, "E72560");
        restart.pauseMs = pause;
        c.addFault(restart);

        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(s.waitForConnected(tvtest::waitMs()));
        s.write(text("E72560"));
        QByteArray reply;
        TV_TRY_VERIFY((reply += s.readAll()).size() > 0);
        QCOMPARE(reply, QByteArray(1, tvemu::frame::ACK));
        QVERIFY(c.forcedRelays().contains(8037)); // "2560": the stop relay
        TV_TRY_COMPARE(s.state(), QAbstractSocket::UnconnectedState);
        QVERIFY(c.away());

        // While away a connection is refused.
        QTcpSocket again;
        again.connectToHost(QHostAddress::LocalHost, port);
        const bool connected = again.waitForConnected(tvtest::waitMs());
        if (c.away())
            QVERIFY(!connected);
        again.abort();

        TV_TRY_VERIFY(!c.away());
        QTcpSocket back;
        TV_TRY_VERIFY((back.abort(), back.connectToHost(QHostAddress::LocalHost, port),
                       back.waitForConnected(tvtest::waitMs())));
        back.write(text("E88015"));
        QByteArray answer;
        TV_TRY_VERIFY((answer += back.readAll()).size() > 0);
        QCOMPARE(answer, QByteArray(1, tvemu::frame::ACK));
    }

    // While away the controller answers no frame (a serial line hears nothing).
    void awayAnswersNothing()
    {
        Controller c;
        Fault f(Fault::Reconnect, "E72560");
        f.pauseMs = 60 * 60 * 1000;
        c.addFault(f);
        const Controller::Reply first = c.respond(text("E72560"));
        QVERIFY(first.drop);
        QCOMPARE(first.awayMs, f.pauseMs);
        QVERIFY(c.respond(text("E00801A02")).bytes.isEmpty());
        c.clearFaults(); // a test's clean-up brings it back
        QCOMPARE(c.respond(text("E00801A02")).bytes, text("0000"));
    }
};

TV_TEST_CLASS(TestFaultScript)
#include "tst_faultscript.moc"
