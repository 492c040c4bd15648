// The address rules without widgets: validity, the hosts a search range covers, how one
// end of the range follows the other, and the search's frames and reply readers.
#include "devicesearch.h"
#include "ipv4.h"
#include "testregistry.h"

#include <QTest>

// Feeds texts and reply frames to the functions behind the address check and the device search,
// and compares what they return, without a thread or a socket. The first tests cover the address
// rules in tvcomm. The others cover static functions of searchingThread in the order a search
// needs them: the request frames, then the readers for the type code, the PLC type and the MAC
// address, and the test for a complete reply. The one state outside the functions is an
// environment variable, which plcType() sets and clears around its call.
class TestIpv4Rules : public QObject
{
    Q_OBJECT
private slots:
    void validity_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "192.168.1.1" << true;
        // Octets may be padded to three digits, and 000 counts as 0.
        QTest::newRow("leading zeros") << "010.001.000.255" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("three dots alone") << "..." << false;
        // This is how the address editor reads while its last two fields are empty.
        QTest::newRow("half filled") << "192.168.." << false;
        QTest::newRow("three parts") << "10.0.0" << false;
        QTest::newRow("octet 256") << "10.0.0.256" << false;
        QTest::newRow("five parts") << "1.2.3.4.5" << false;
        // The whole text has to match, not just its beginning.
        QTest::newRow("trailing text") << "1.2.3.4x" << false;
    }
    void validity()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(tvcomm::isValidIp(text), valid);
    }

    // The rows show where each part comes from. The prefix is taken from the start address, from
    // the end address if the start has not four parts, and is 192.168.1. if neither has. An
    // unusable start gives 0 as the first host, and an unusable end gives 255 as the last.
    void searchedHosts_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("whole segment, .255 too") << "192.168.1.1"
                                                 << "192.168.1.255"
                                                 << "192.168.1." << 1 << 255;
        // The range comes back as 50 to 20, neither swapped nor corrected, and a caller counting
        // upwards finds no host in it. The prefix of the end address is ignored, since the start
        // has four parts.
        QTest::newRow("start above end: none") << "192.168.1.50"
                                               << "10.0.0.20"
                                               << "192.168.1." << 50 << 20;
        QTest::newRow("start not four parts") << "10.0"
                                              << "10.0.0.20"
                                              << "10.0.0." << 0 << 20;
        QTest::newRow("end not four parts") << "192.168.1.7"
                                            << "192.168"
                                            << "192.168.1." << 7 << 255;
        QTest::newRow("neither") << "x"
                                 << ""
                                 << "192.168.1." << 0 << 255;
        // 9999 has four digits and still counts as an octet here; it is cut to 255 instead of
        // making the address unusable, unlike in isValidIp, which refuses 256.
        QTest::newRow("octets past 255 are bounded") << "10.0.0.1"
                                                     << "10.0.0.9999"
                                                     << "10.0.0." << 1 << 255;
    }
    void searchedHosts()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        const tvcomm::HostRange r = tvcomm::searchHosts(start, end);
        QTEST(r.prefix, "prefix");
        QTEST(r.first, "first");
        QTEST(r.last, "last");
    }

    // The last octet is replaced by 255. Without a dot, or with nothing in front of it, there is
    // no network part to keep and the result is empty.
    void rangeEnd_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("end");
        QTest::newRow("address") << "10.0.0.7"
                                 << "10.0.0.255";
        QTest::newRow("no dot") << "abc"
                                << "";
        QTest::newRow("dot first") << ".5"
                                   << "";
    }
    void rangeEnd()
    {
        QFETCH(QString, ip);
        QTEST(tvcomm::rangeEndFor(ip), "end");
    }

    // The search frames are fixed byte sequences.
    void requestFrames()
    {
        // A frame is STX (02), the payload, ETX (03) and two hexadecimal digits of checksum. The
        // checksum is the low byte of the sum of the bytes after STX, ETX included. For the MAC
        // request below, 43 + 30 + 36 + 03 gives AC, sent as the characters 41 43.
        QCOMPARE(searchingThread::typeCodeRequest().toHex(), QByteArray("0230304530323032033643"));
        // The payload depends on the type code, so the code has to be known before this request
        // can be built; the RZ50 and 3U frames differ in payload and checksum.
        QCOMPARE(searchingThread::plcTypeRequest("RZ50").toHex(),
                 QByteArray("02453030383030323036034438"));
        QCOMPARE(searchingThread::plcTypeRequest("3U").toHex(),
                 QByteArray("02453030383044433036034644"));
        QCOMPARE(searchingThread::macAddressRequest().toHex(), QByteArray("02433036034143"));
    }

    // The literals are split around the control characters because a hexadecimal escape takes in
    // all the hexadecimal digits after it: written in one piece, the F65E would become part of the
    // \x02. The 00 after ETX fills the two checksum places.
    void typeCode_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("code");
        QTest::newRow("F6 5E: 2N") << "\x02"
                                      "F65E\x03"
                                      "00"
                                   << "2N";
        QTest::newRow("10 5D: 2N") << "\x02"
                                      "105D\x03"
                                      "00"
                                   << "2N";
        QTest::newRow("10 5F: 3U") << "\x02"
                                      "105F\x03"
                                      "00"
                                   << "3U";
        QTest::newRow("10 60: RZ50") << "\x02"
                                        "1060\x03"
                                        "00"
                                     << "RZ50";
        // Digits that cannot be read give the same code as 1060. An empty reply, in the next row,
        // gives no code at all.
        QTest::newRow("not hexadecimal: RZ50") << "\x02"
                                                  "zzzz\x03"
                                                  "00"
                                               << "RZ50";
        QTest::newRow("nothing") << ""
                                 << "";
    }
    void typeCode()
    {
        QFETCH(QString, reply);
        QTEST(searchingThread::typeCodeFromReply(reply), "code");
    }

    // After STX come three words of four hexadecimal digits, low byte first: 5708 reads as 0x0857,
    // which is 2135. The second word holds two point counts of one byte each, added for the name:
    // 1010 is 16 + 16, hence RZ30-32TD. The 2N rows also read a sub-model from the third word.
    void plcType_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("reply");
        // Empty leaves the variable unset, so the index read from the reply is used as it is.
        QTest::addColumn<QString>("mapping"); // value of the variable for the index read
        QTest::addColumn<QString>("type");
        // Identity 2135 (RZ30), points 16 + 16.
        QTest::newRow("RZ30") << "3U"
                              << "\x02"
                                 "5708"
                                 "1010"
                                 "0000\x03"
                                 "00"
                              << ""
                              << "RZ30-32TD";
        // Identity 3105: index 3, RZ20; the variable maps index 3 to 8, QV30.
        QTest::newRow("RZ20") << "2N"
                              << "\x02"
                                 "210C"
                                 "0808"
                                 "0000\x03"
                                 "00"
                              << ""
                              << "RZ20-16TD";
        // The reply is the same as in the row before, so the variable alone turns RZ20 into QV30;
        // the 8 + 8 points still come from the reply.
        QTest::newRow("RZ20 mapped to QV30") << "2N"
                                             << "\x02"
                                                "210C"
                                                "0808"
                                                "0000\x03"
                                                "00"
                                             << "8"
                                             << "QV30-16TD";
        // The first byte of the third word selects the sub-model, here 01. The points 0A0A are 10
        // + 10.
        QTest::newRow("RZ10 sub-model 1: RZ12") << "2N"
                                                << "\x02"
                                                   "4D04"
                                                   "0A0A"
                                                   "0100\x03"
                                                   "00"
                                                << ""
                                                << "RZ12-20TD";
        // The byte 10 is hexadecimal, so the sub-model is 16.
        QTest::newRow("RZ10 sub-model 16: RZ15") << "2N"
                                                 << "\x02"
                                                    "4D04"
                                                    "0A0A"
                                                    "1000\x03"
                                                    "00"
                                                 << ""
                                                 << "RZ15-20TD";
        // The RZ50 class keeps the points in the third word.
        QTest::newRow("RZ50 class") << "RZ50"
                                    << "\x02"
                                       "8913"
                                       "0000"
                                       "1212\x03"
                                       "00"
                                    << ""
                                    << "RZ50-36TD";
        // Identity 0 has no model name, so the part before the dash is empty and the points add up
        // to 0. An empty reply differs from this: it gives an empty type.
        QTest::newRow("unknown index") << "3U"
                                       << "\x02"
                                          "0000"
                                          "0000"
                                          "0000\x03"
                                          "00"
                                       << ""
                                       << "-0TD";
        QTest::newRow("nothing") << "3U"
                                 << ""
                                 << ""
                                 << "";
    }
    void plcType()
    {
        QFETCH(QString, code);
        QFETCH(QString, reply);
        QFETCH(QString, mapping);
        // The name ends in the index it maps, so replies with another index are not affected by
        // it.
        const QByteArray variable = "plc.underlying.mapping.plcType.3";
        if (!mapping.isEmpty())
            qputenv(variable.constData(), mapping.toLatin1());
        const QString type = searchingThread::plcTypeFromReply(code, reply);
        // Cleared before the comparison, because QTEST returns at once on a mismatch and a
        // variable left behind would map index 3 in the rows that follow.
        qunsetenv(variable.constData());
        QTEST(type, "type");
    }

    void macAddress_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("mac");
        // The twelve digits between STX and ETX are grouped in pairs with dashes.
        QTest::newRow("twelve digits") << "\x02"
                                          "001A2B3C4D5E\x03"
                                          "00"
                                       << "00-1A-2B-3C-4D-5E";
        // Too short to hold twelve digits: STX is dropped and the rest comes back ungrouped, with
        // the ETX still in it.
        QTest::newRow("short reply") << "\x02"
                                        "AB\x03"
                                     << "AB\x03";
        QTest::newRow("nothing") << ""
                                 << "";
    }
    void macAddress()
    {
        QFETCH(QString, reply);
        QTEST(searchingThread::macAddressFromReply(reply), "mac");
    }

    // Tells a reply that has fully arrived from one that needs more bytes.
    void wholeReply_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("whole");
        // ACK is a reply of one byte, without STX, ETX or checksum.
        QTest::newRow("ACK") << QByteArray("\x06") << true;
        // Two characters after ETX complete the frame, whatever their value: 31 + 32 + 03 would
        // sum to 66, and the row passes with C6.
        QTest::newRow("frame") << QByteArray("\x02"
                                             "12\x03"
                                             "C6")
                               << true;
        // ETX alone does not end the reply; the two checksum characters are still to come.
        QTest::newRow("frame without checksum") << QByteArray("\x02"
                                                              "12\x03")
                                                << false;
        QTest::newRow("frame without ETX") << QByteArray("\x02"
                                                         "12")
                                           << false;
        // No bytes yet is not a whole reply, in contrast to the lone ACK.
        QTest::newRow("nothing") << QByteArray() << false;
    }
    void wholeReply()
    {
        QFETCH(QByteArray, bytes);
        QTEST(searchingThread::isWholeReply(bytes), "whole");
    }
};

TV_TEST_CLASS(TestIpv4Rules)
#include "tst_ipv4.moc"
