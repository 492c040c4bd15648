// The online monitor: address maps, registration planning, the frame cycle against the
// emulated controller, device writes and the value store.
#include "onlinemonitor.h"
#include "testregistry.h"
#include "testtiming.h"
#include "vl408driver.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <atomic>

using tvemu::Controller;
using tvemu::ControllerConfig;
using tvemu::Fault;

namespace {

// The model broadcast and the connected firmware decide the family; restored afterwards.
class FamilyScope
{
public:
    // Model and firmware are static, so they hold for every onlineMonitor in the process and the
    // scope has to be opened before the lists are merged. The initializer list saves the old
    // firmware before the body overwrites it.
    FamilyScope(const QString &model, const QString &firmware = QStringLiteral("v1.35"))
        : m_version(programCommunication::m_plcVersion)
    {
        onlineMonitor::setPLCType(model);
        programCommunication::m_plcVersion = firmware;
    }
    // Runs as well when a failed QCOMPARE returns early from the test. The model is not saved
    // beforehand, so it goes back to the fixed default RZ30, which familyFromModelAndFirmware
    // relies on.
    ~FamilyScope()
    {
        onlineMonitor::setPLCType(QStringLiteral("RZ30"));
        programCommunication::m_plcVersion = m_version;
    }

private:
    QString m_version;
};

// count and indexSize are narrowed to qint8, so one entry can hold 127 elements at most; 128 would
// turn negative. That is why the tests build longer ranges from several entries, such as M0, M127
// and M254 with 127 each.
VARIABLE var(const QString &name, int number, int count = 1, const QString &indexName = QString(),
             int indexNumber = -1, int indexSize = 0)
{
    VARIABLE v;
    v.name = name;
    v.number = number;
    v.count = qint8(count);
    v.indexName = indexName;
    v.indexNumber = qint16(indexNumber);
    v.indexSize = qint8(indexSize);
    return v;
}

// Cuts STX in front and ETX with the two checksum digits behind: a frame of 13 bytes leaves the 9
// characters E00179023. Anything of up to four bytes, such as a lone control byte, is shown in hex
// instead.
QByteArray body(const QByteArray &frame)
{
    return frame.size() > 4 ? frame.mid(1, frame.size() - 4) : frame.toHex().toUpper();
}

// The offset is what the index register adds, so an entry D10 indexed by a Z1 of 7 is listed as
// D17.
QStringList names(const QList<VARIABLE> &entries)
{
    QStringList out;
    for (const VARIABLE &e : entries)
        out << e.name + QString::number(e.number + e.offset);
    return out;
}

// The controller is set running, which is why SM8000 reads as 1 in the tests below.
ControllerConfig controllerOf(const QString &model,
                              const QString &firmware = QStringLiteral("v1.35"))
{
    ControllerConfig c;
    c.model = model;
    c.firmware = firmware;
    c.running = true;
    return c;
}

// One frame step of the cycle against the emulated controller.
struct Cycle
{
    // Only references are kept, so the monitor and the controller have to outlive the cycle. In
    // the tests they are declared before it.
    Cycle(onlineMonitor &m, Controller &c)
        : monitor(m)
        , controller(c)
    {}
    onlineMonitor &monitor;
    Controller &controller;
    // Frames are recorded before their reply is handled, so a frame that was answered badly is in
    // the list too.
    QList<QByteArray> sent;
    QStringList lines;
    // What getSendFrame returned last: the length of the reply to wait for.
    int expected = 0;

    // Asks the monitor for one frame, lets the emulated controller answer it and hands the answer
    // back. The result is that of dealRcvFrame, or -1 if the monitor had nothing to send; in that
    // case nothing is recorded.
    int step()
    {
        char buffer[vl408::FrameBufferSize];
        int length = 0;
        expected = monitor.getSendFrame(buffer, length);
        if (length <= 0)
            return -1;
        const QByteArray frame(buffer, length);
        sent << frame;
        const QByteArray reply = controller.respond(frame).bytes;
        return monitor.dealRcvFrame(reply.constData(), reply.size(), &lines);
    }
    // Steps until no registration or write is pending and one read was answered.
    void settle(int limit = 40)
    {
        // Gives up silently at the limit or at the first result other than READ_OK, so the
        // caller's own checks have to show whether the values arrived.
        for (int i = 0; i < limit; ++i) {
            if (step() != READ_OK)
                return;
            const QByteArray last = body(sent.last());
            // The last frame must have been a read as well, since an empty list right after the
            // last registration means that no value has been answered yet. E001790 is the read of
            // the 16-bit families, u00710 that of RZ60.
            if (monitor.pendingFrames().isEmpty() &&
                (last.startsWith("E001790") || last.startsWith("u00710")))
                return;
        }
    }
    QStringList bodies() const
    {
        QStringList out;
        for (const QByteArray &f : sent)
            out << QString::fromLatin1(body(f));
        return out;
    }
};

// Puts the two bytes together low byte first. They start as 0, so a device that getData doesn't
// fill in reads as 0.
quint32 word(const onlineMonitor &m, const QString &area, int number)
{
    unsigned char b[2] = {0, 0};
    m.getData(area, number, 1, b);
    return quint32(b[0] | (b[1] << 8));
}

} // namespace

// QList<VARIABLE> is used as a test data column, which needs VARIABLE known to the meta-type
// system. The macro has to stand outside any namespace and before the first such column.
Q_DECLARE_METATYPE(VARIABLE)

class TestMonitorAddressMaps : public QObject
{
    Q_OBJECT
private slots:
    // A slot is the address in hex with the low byte first. D100 lies at 4000h + 2 x 100 = 40C8h
    // and gives C840; RZ60 has 32-bit addresses, so D0 at 00030000h gives 00000300.
    void slotTexts_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("bit");
        QTest::addColumn<QByteArray>("slot");
        const int c8 = monitormap::RZC8, r50 = monitormap::RZ50, r60 = monitormap::RZ60;
        QTest::newRow("D100") << c8 << "D" << 100 << false << QByteArray("C840");
        QTest::newRow("SD8000") << c8 << "SD" << 8000 << false << QByteArray("0080");
        QTest::newRow("SD100") << c8 << "SD" << 100 << false << QByteArray("C81E");
        // V0 at 803Ah stands apart. From V1 at 816Eh on, Z and V alternate, so Z2 follows at
        // 8170h.
        QTest::newRow("V0") << c8 << "V" << 0 << false << QByteArray("3A80");
        QTest::newRow("V1") << c8 << "V" << 1 << false << QByteArray("6E81");
        QTest::newRow("Z2") << c8 << "Z" << 2 << false << QByteArray("7081");
        // The counter number is held within 200 to 255 and each value takes four bytes: 199 counts
        // as 200 and gives 0C00h, 260 counts as 255 and gives 0C00h + 4 x 55 = 0CDCh.
        QTest::newRow("32CV199 takes k 0") << c8 << "32CV" << 199 << false << QByteArray("000C");
        QTest::newRow("32CV260 takes k 55") << c8 << "32CV" << 260 << false << QByteArray("DC0C");
        QTest::newRow("X7") << c8 << "X" << 7 << true << QByteArray("0765");
        // X numbers from 256 on have a range of their own that starts again at 0: 777 - 256 = 521
        // = 209h, written 0902.
        QTest::newRow("X777") << c8 << "X" << 777 << true << QByteArray("0902");
        QTest::newRow("SM8000") << c8 << "SM" << 8000 << true << QByteArray("0060");
        QTest::newRow("TO3") << c8 << "TO" << 3 << true << QByteArray("0398");
        QTest::newRow("RZ50 V0") << r50 << "V" << 0 << false << QByteArray("A280");
        // On RZ50 Z and V alternate from 80A0h on without an exception for V0: Z3 is 80A0h + 4 x 3
        // = 80ACh.
        QTest::newRow("RZ50 Z3") << r50 << "Z" << 3 << false << QByteArray("AC80");
        QTest::newRow("RZ50 SD1500") << r50 << "SD" << 1500 << false << QByteArray("B829");
        QTest::newRow("RZ50 SM2000") << r50 << "SM" << 2000 << true << QByteArray("D07E");
        QTest::newRow("RZ60 D0") << r60 << "D" << 0 << false << QByteArray("00000300");
        QTest::newRow("RZ60 SM8002") << r60 << "SM" << 8002 << true << QByteArray("02A00000");
        QTest::newRow("RZ60 B5") << r60 << "B" << 5 << true << QByteArray("05003000");
        QTest::newRow("RZ60 W1") << r60 << "W" << 1 << false << QByteArray("02004000");
        QTest::newRow("RZ60 32CV201") << r60 << "32CV" << 201 << false << QByteArray("94310200");
    }
    void slotTexts()
    {
        QFETCH(int, family);
        QFETCH(QString, name);
        QFETCH(int, number);
        QFETCH(bool, bit);
        QFETCH(QByteArray, slot);
        const auto f = monitormap::Family(family);
        // Bit and word devices have separate maps, and the data row says which one applies. Only
        // RZ60 writes eight digits per slot; the other two families write four.
        const quint32 a = bit ? monitormap::bitAddress(f, name, number, number)
                              : monitormap::wordAddress(f, name, number, number);
        QCOMPARE(f == monitormap::RZ60 ? monitormap::slot32(a) : monitormap::slot16(a), slot);
    }

    // RZ60 turns into its own family only from firmware v1.08 on. With v1.07 it is handled as
    // RZ50, so the two rows on either side of that step guard the comparison.
    void familyFromModelAndFirmware_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<int>("family");
        QTest::newRow("RZ52") << "RZ52"
                              << "v1.35" << int(monitormap::RZ50);
        QTest::newRow("RZ60 v1.07") << "RZ60"
                                    << "v1.07" << int(monitormap::RZ50);
        QTest::newRow("RZ60 v1.08") << "RZ60"
                                    << "v1.08" << int(monitormap::RZ60);
        QTest::newRow("RZ60 v1.09") << "RZ60"
                                    << "v1.09" << int(monitormap::RZ60);
        QTest::newRow("RZ40") << "RZ40"
                              << "v1.35" << int(monitormap::RZC8);
        QTest::newRow("QV35") << "QV35"
                              << "v1.35" << int(monitormap::RZC8);
    }
    void familyFromModelAndFirmware()
    {
        QFETCH(QString, model);
        QFETCH(QString, firmware);
        QFETCH(int, family);
        // Fails if an earlier test has left another family behind, since this is the state every
        // FamilyScope has to restore.
        QCOMPARE(int(onlineMonitor::family()), int(monitormap::RZC8)); // the RZ30 default
        FamilyScope scope(model, firmware);
        QCOMPARE(int(onlineMonitor::family()), family);
    }

    // An "R" entry takes two slots; the bit entries follow the last word slot.
    void fileRegisterTakesTwoSlots()
    {
        onlineMonitor m;
        // The result counts entries, not slots: five words and SM8000 make 6, while the address
        // text has seven slots because R5 takes two of them. Its pair is C0FF followed by the
        // number 5, low byte first.
        QCOMPARE(m.addrMerge({var("D", 1), var("R", 5), var("D", 2), var("D", 3), var("D", 4)}), 6);
        QCOMPARE(names(m.wordEntries()), QStringList({"D1", "D2", "D3", "D4", "R5"}));
        QCOMPARE(m.addressText(), QByteArray("0240"
                                             "0440"
                                             "0640"
                                             "0840"
                                             "C0FF"
                                             "0500"
                                             "0060"));
        // With R5 in front, entry index and slot index drift apart by one. A slot computed from
        // the entry index alone would hit the wrong register here.
        onlineMonitor r;
        r.addrMerge({var("R", 5), var("D", 1), var("D", 2), var("D", 3)});
        QCOMPARE(names(r.wordEntries()), QStringList({"R5", "D1", "D2", "D3"}));
        // Word entry 3 (D3) occupies slot 4; SM8000 takes the slot after it.
        QCOMPARE(r.addressText().mid(4 * 4, 4), QByteArray("0640"));
        QCOMPARE(r.addressText().mid(5 * 4), QByteArray("0060"));
        QCOMPARE(r.rEntries(), 1);
    }
};

// Checks what addrMerge and addrUpdate make of a list, before any reply: the word and bit entries,
// the registration frames and the read frames. Most of it needs no controller, as the plan can be
// read from the monitor directly.
class TestMonitorPlanning : public QObject
{
    Q_OBJECT
private slots:
    void oneRegister()
    {
        onlineMonitor m;
        // The monitor adds SM8000 by itself as the first bit entry, so a single register gives two
        // entries.
        QCOMPARE(m.addrMerge({var("D", 100)}), 2);
        const QList<QByteArray> frames = m.pendingFrames();
        QCOMPARE(frames.size(), 1);
        // Behind the address 1400h come the byte count 08, the number of word entries 01, C1, the
        // number of bit entries 0100 with its low byte first, and the two slots. The eight bytes
        // are 1 + 1 + 2 + 2 + 2.
        QCOMPARE(body(frames.first()), QByteArray("E10"
                                                  "1400"
                                                  "08"
                                                  "01"
                                                  "C1"
                                                  "0100"
                                                  "C840"
                                                  "0060"));
        // Framing the body again must give the same bytes, which checks STX, ETX and the checksum
        // that body() cuts off.
        QCOMPARE(frames.first(), programCommunication::textFrame(body(frames.first())));
        // The last two digits are the reply's byte count: 32 fixed bytes, one for the bits and two
        // for D100 make 35 = 23h. In hex that is 70 characters, and with STX, ETX and two checksum
        // digits 74.
        QCOMPARE(body(m.readFrame()), QByteArray("E00"
                                                 "1790"
                                                 "23"));
        QCOMPARE(m.readReplyLength(), 74);
    }

    void expansion_data()
    {
        QTest::addColumn<QList<VARIABLE>>("list");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("bits");
        // A counter or timer becomes one word entry for its value and two bit entries, here C5 and
        // CO5. The value goes by another name: CV5 up to the 16-bit counters, 32CV250 for the long
        // ones.
        QTest::newRow("counter and timer")
            << QList<VARIABLE>{var("C", 5), var("T", 3)} << QStringList{"CV5", "TV3"}
            << QStringList{"SM8000", "C5", "CO5", "T3", "TO3"};
        QTest::newRow("32-bit counter") << QList<VARIABLE>{var("C", 250)} << QStringList{"32CV250"}
                                        << QStringList{"SM8000", "C250", "CO250"};
        QTest::newRow("K4M0") << QList<VARIABLE>{var("M", 0, 16)} << QStringList()
                              << (QStringList{"SM8000"} << [] {
                                     // The 16 expected names are built in a loop, as a count of 16
                                     // must give M0 to M15, one entry for each bit.
                                     QStringList m;
                                     for (int i = 0; i < 16; ++i)
                                         m << QStringLiteral("M%1").arg(i);
                                     return m;
                                 }());
        // A count of 2 on Z means the pair of Z and V with the same number, not Z2 and Z3.
        QTest::newRow("Z pair") << QList<VARIABLE>{var("Z", 2, 2)} << QStringList{"V2", "Z2"}
                                << QStringList{"SM8000"};
        // A Z of four elements has no layout: it alone is left out.
        QTest::newRow("Z of four skips itself")
            << QList<VARIABLE>{var("D", 1), var("Z", 2, 4), var("D", 0)} << QStringList{"D0", "D1"}
            << QStringList{"SM8000"};
        QTest::newRow("same register twice") << QList<VARIABLE>{var("D", 100), var("D", 100)}
                                             << QStringList{"D100"} << QStringList{"SM8000"};
        // An index register is part of an entry's identity. Z1 has no stored value yet, so the
        // indexed entry has offset 0 and is listed as D100 too, but the two must not be merged.
        QTest::newRow("indexed and plain stay apart")
            << QList<VARIABLE>{var("D", 100, 1, "Z", 1, 1), var("D", 100)}
            << QStringList{"D100", "D100"} << QStringList{"SM8000"};
        // Within a device the numbers are sorted, while the devices keep the order in which they
        // first appear. D5 comes last in the list but still goes in between D2 and D9, ahead of
        // TV1.
        QTest::newRow("groups ascending, new devices after")
            << QList<VARIABLE>{var("D", 9), var("M", 3), var("TV", 1),
                               var("D", 2), var("M", 1), var("D", 5)}
            << QStringList{"D2", "D5", "D9", "TV1"} << QStringList{"SM8000", "M1", "M3"};
        // Of the two registers asked for only R32767 is entered; the rest of the list entry is
        // dropped without refusing the whole list.
        QTest::newRow("file registers from 32768 are skipped")
            << QList<VARIABLE>{var("R", 32767, 2)} << QStringList{"R32767"}
            << QStringList{"SM8000"};
        QTest::newRow("count 0 enters nothing")
            << QList<VARIABLE>{var("D", 1, 0)} << QStringList() << QStringList{"SM8000"};
    }
    void expansion()
    {
        QFETCH(QList<VARIABLE>, list);
        QFETCH(QStringList, words);
        QFETCH(QStringList, bits);
        onlineMonitor m;
        // The return value must match both lists together, so an entry counted but not listed
        // would show.
        QCOMPARE(m.addrMerge(list), words.size() + bits.size());
        QCOMPARE(names(m.wordEntries()), words);
        QCOMPARE(names(m.bitEntries()), bits);
    }

    void longCounterCountsFourBytes()
    {
        onlineMonitor m;
        m.addrMerge({var("C", 250)});
        // The long counter is counted both as a word entry and as a long entry. Each count adds
        // two bytes to the read, which gives the four bytes of its value.
        QCOMPARE(m.longEntries(), 1);
        // 1 bit byte + 2 x (1 word + 1 long) = 5 value bytes: 37 = 25h.
        QCOMPARE(body(m.readFrame()), QByteArray("E00179025"));
    }

    void slotsBeyondOneFrame()
    {
        onlineMonitor m;
        // 125 bits and SM8000 need 126 slots, or 4 + 252 = 256 bytes with the header. A frame
        // carries at most FEh = 254, so 125 slots fit and M124 is left over.
        QCOMPARE(m.addrMerge({var("M", 0, 125)}), 126);
        QList<QByteArray> frames = m.pendingFrames();
        QCOMPARE(frames.size(), 2);
        QVERIFY(body(frames.at(0))
                    .startsWith("E10"
                                "1400"
                                "FE"
                                "00"
                                "C1"
                                "7E00"
                                "0060"
                                "0040"));
        // Four characters per slot, and 21 for the rest: STX, E10, four address digits, two count
        // digits, eight header digits, ETX and two checksum digits.
        QCOMPARE(frames.at(0).size(), 4 * 125 + 21);
        // The second frame goes on where the first one ended, at 1400h + FEh = 14FEh, and has no
        // header of its own. Its only slot is M124 at 407Ch.
        QCOMPARE(body(frames.at(1)), QByteArray("E10"
                                                "14FE"
                                                "02"
                                                "7C40"));

        onlineMonitor big;
        // 382 slots and the header are 2 x 382 + 4 = 768 bytes: three full frames of 254 and a
        // last one of 6, which starts at 1400h + 3 x FEh = 16FAh.
        big.addrMerge(
            {var("M", 0, 127), var("M", 127, 127), var("M", 254, 127)}); // 381 + SM8000 slots
        frames = big.pendingFrames();
        QCOMPARE(frames.size(), 4);
        QVERIFY(body(frames.at(1))
                    .startsWith("E10"
                                "14FE"
                                "FE"));
        QCOMPARE(frames.at(1).size(), 521);
        QVERIFY(body(frames.at(2))
                    .startsWith("E10"
                                "15FC"
                                "FE"));
        QCOMPARE(body(frames.at(3)).left(9), QByteArray("E10"
                                                        "16FA"
                                                        "06"));
    }

    void rz60Frames()
    {
        FamilyScope scope("RZ60", "v1.09");
        onlineMonitor m;
        // 129 bits and SM8000 make 130 slots. An RZ60 frame takes 64 of them, so they are split
        // into 64, 64 and 2, and the address goes up by 100h from frame to frame.
        QCOMPARE(m.addrMerge({var("M", 0, 64), var("M", 64, 65)}), 130);
        const QList<QByteArray> frames = m.pendingFrames();
        QCOMPARE(frames.size(), 3);
        QVERIFY(body(frames.at(0))
                    .startsWith("d"
                                "00700000"
                                "0100"
                                "00A00000"
                                "00200000"));
        // Eight characters per slot, and 17 for STX, d, eight address digits, four count digits,
        // ETX and two checksum digits.
        QCOMPARE(frames.at(0).size(), 8 * 64 + 17);
        QVERIFY(body(frames.at(1))
                    .startsWith("d"
                                "00700100"
                                "0100"));
        // SM8000 takes the very first slot, so the third frame starts with M127 and not M128. Its
        // count 0008 is two slots of four bytes, high byte first, unlike the slots themselves.
        QCOMPARE(body(frames.at(2)), QByteArray("d"
                                                "00700200"
                                                "0008"
                                                "7F200000"
                                                "80200000"));
        // The reads are split exactly like the registration, from 00710000h on. Each entry is read
        // as four bytes, a bit too: 64 entries ask for 0100h = 256 bytes.
        const QList<RZ60_1790FRAME> reads = m.rz60ReadFrames();
        QCOMPARE(reads.size(), 3);
        QCOMPARE(body(reads.at(0).frame), QByteArray("u"
                                                     "00710000"
                                                     "0100"));
        QCOMPARE(body(reads.at(1).frame), QByteArray("u"
                                                     "00710100"
                                                     "0100"));
        QCOMPARE(body(reads.at(2).frame), QByteArray("u"
                                                     "00710200"
                                                     "0008"));
        QCOMPARE(QList<int>({reads.at(0).entries, reads.at(1).entries, reads.at(2).entries}),
                 QList<int>({64, 64, 2}));
        // The RZ60 family has no address for timer and counter contacts: they get no entry.
        onlineMonitor t;
        t.addrMerge({var("T", 3), var("C", 5)});
        QCOMPARE(names(t.bitEntries()), QStringList({"SM8000", "T3", "C5"}));
    }

    void listsThatDoNotFitAreRefused_data()
    {
        QTest::addColumn<QList<VARIABLE>>("list");
        // 127 + 127 + 2 = 256 words. The registration frame has one byte for the number of word
        // entries, so 255 is the most it can tell.
        QTest::newRow("256 word entries")
            << QList<VARIABLE>{var("D", 0, 127), var("D", 127, 127), var("D", 254, 2)};
        // 100 words are 200 bytes, and 184 bits with SM8000 fill 24 more. The fixed 32 bytes on
        // top make 256, one more than the two count digits of the read can hold.
        QTest::newRow("224 value bytes")
            << QList<VARIABLE>{var("D", 0, 100), var("M", 0, 92), var("M", 92, 92)};
        // 8 x 127 + 8 = 1024 bits, and SM8000 is the one too many. The word and value limits are
        // not reached here, so only the number of slots can refuse the list.
        QTest::newRow("1025 slots")
            << QList<VARIABLE>{var("M", 0, 127),   var("M", 127, 127), var("M", 254, 127),
                               var("M", 381, 127), var("M", 508, 127), var("M", 635, 127),
                               var("M", 762, 127), var("M", 889, 127), var("M", 1016, 8)};
        // 12 file registers take 24 slots: with SM8000 and M0-M999 that is 1025.
        QList<VARIABLE> files{var("R", 0, 12)};
        // Steps of 125 keep each entry within the qint8 count. The eight of them cover M0 to M999
        // without a gap.
        for (int m = 0; m < 1000; m += 125)
            files << var("M", m, 125);
        QTest::newRow("R0 x 12 and M0-M999") << files;
    }
    void listsThatDoNotFitAreRefused()
    {
        QFETCH(QList<VARIABLE>, list);
        onlineMonitor m;
        QCOMPARE(m.addrMerge({var("D", 100)}), 2);
        // Kept from an accepted list, so that the comparison below shows a partly built
        // registration. All limits have to be checked before the monitor's own lists are touched.
        const QList<QByteArray> before = m.pendingFrames();
        QCOMPARE(m.addrMerge(list), -1);
        // Nothing changed: the lists and frames still describe the accepted registration.
        QCOMPARE(names(m.wordEntries()), QStringList{"D100"});
        QCOMPARE(m.pendingFrames(), before);
        QCOMPARE(body(m.readFrame()), QByteArray("E00179023"));
        // addrUpdate shares the refusal with addrMerge: -1, and D100 stays registered.
        QCOMPARE(m.addrUpdate(list), -1);
        QCOMPARE(names(m.wordEntries()), QStringList{"D100"});
    }

    void updateResolvesIndexFromStoredValues()
    {
        Controller c(controllerOf("RZ30"));
        c.setDevice("Z", 1, 7);
        onlineMonitor m;
        Cycle cycle{m, c};
        m.addrMerge({var("Z", 1)});
        // Brings the value 7 of Z1 into the store. Without it the index below would count as 0 and
        // D10 would be listed unchanged.
        cycle.settle();
        QCOMPARE(word(m, "Z", 1), 7u);
        // Z1, D17 and SM8000 make 3. The index is applied at once, without waiting for another
        // read.
        QCOMPARE(m.addrUpdate({var("Z", 1), var("D", 10, 1, "Z", 1, 1)}), 3);
        QCOMPARE(names(m.wordEntries()), QStringList({"Z1", "D17"}));
        // The two are Z1 and SM8000; D17 is registered but has not been read yet.
        QCOMPARE(m.storeSize(), 2); // the stored values are kept
    }
};

// Runs whole cycles of frame and reply, mostly against the emulated controller: reads into the
// store, queued writes, index changes, bad replies and diagnosis rounds. The tests first settle
// the monitor and then clear the recorded frames, so that what they compare starts at a known
// point in the cycle.
class TestMonitorCycle : public QObject
{
    Q_OBJECT
private slots:
    void valuesReachTheStore_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("firmware");
        QTest::newRow("RZ30") << "RZ30"
                              << "v1.35";
        QTest::newRow("RZ50") << "RZ50"
                              << "v1.35";
        QTest::newRow("RZ60") << "RZ60"
                              << "v1.09";
    }
    void valuesReachTheStore()
    {
        QFETCH(QString, model);
        QFETCH(QString, firmware);
        FamilyScope scope(model, firmware);
        Controller c(controllerOf(model, firmware));
        c.setDevice("D", 100, 1234);
        c.setDevice("M", 5, 1);
        c.setDevice("CV", 250, 0x12345678);
        c.setDevice("Z", 3, 0x0102);
        onlineMonitor m;
        Cycle cycle{m, c};
        m.addrMerge({var("D", 100), var("M", 4, 3), var("C", 250), var("Z", 3, 2)});
        cycle.settle();
        QCOMPARE(word(m, "D", 100), 1234u);
        // Starts as FFh to show that the unused bits of the byte are cleared. M4 to M6 are read
        // with only M5 on, which is bit 1 and gives 02h.
        unsigned char bits[1] = {0xFF};
        QCOMPARE(m.getData("M", 4, 3, bits), 1);
        QCOMPARE(int(bits[0]), 0x02);
        unsigned char run[1] = {0};
        m.getData("SM", 8000, 1, run);
        QCOMPARE(int(run[0]), 1);
        unsigned char pair[4] = {};
        // The long counter is fetched with a count of 2, as two words, and comes low byte first.
        m.getData("32CV", 250, 2, pair);
        QCOMPARE(quint32(pair[0] | pair[1] << 8 | pair[2] << 16 | quint32(pair[3]) << 24),
                 0x12345678u);
        QCOMPARE(word(m, "Z", 3), 0x0102u);
    }

    void getDataPacksAndPairs()
    {
        Controller c(controllerOf("RZ30"));
        for (const int n : {0, 1, 2, 3, 9})
            c.setDevice("M", n, 1);
        c.setDevice("Z", 4, 0x1111);
        c.setDevice("V", 4, 0x2222);
        onlineMonitor m;
        Cycle cycle{m, c};
        m.addrMerge({var("M", 0, 10), var("Z", 4, 2)});
        cycle.settle();
        // The filler AAh shows how far getData writes: ten bits take two bytes, 0Fh for M0 to M3
        // and 02h for M9, and the third byte stays as it was.
        unsigned char b[4] = {0xAA, 0xAA, 0xAA, 0xAA};
        m.getData("M", 0, 10, b);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(b), 3), QByteArray("\x0F\x02\xAA"));
        // For the pair, Z comes first and V behind it, each low byte first, although both were
        // asked for under the name Z.
        m.getData("Z", 4, 2, b);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(b), 4), QByteArray("\x11\x11\x22\x22"));
        unsigned char keep[2] = {7, 7};
        // A constant has no stored value: the call reports success and leaves the caller's bytes
        // untouched.
        QCOMPARE(m.getData("K", 0, 2, keep), 1);
        QCOMPARE(int(keep[0]), 7);
        QVERIFY(m.getIndexOfData("M", 9).missing == false);
        // M10 is the first bit behind the registered M0 to M9, so a range check that is off by one
        // shows here.
        QVERIFY(m.getIndexOfData("M", 10).missing);
    }

    void writesInterleaveWithReads()
    {
        Controller c(controllerOf("RZ30"));
        onlineMonitor m;
        Cycle cycle{m, c};
        m.addrMerge({var("D", 0)});
        cycle.settle();
        cycle.sent.clear();
        for (int n = 0; n < 4; ++n) {
            const unsigned char v[4] = {quint8(n + 1), 0, 0, 0};
            m.setData("D", 10 + n, 1, v);
        }
        // Four writes and two reads. After three writes in a row a read has to come, so that a
        // long queue can't keep the shown values from being refreshed.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(cycle.step(), int(READ_OK));
        QStringList kinds;
        for (const QString &b : cycle.bodies())
            kinds << (b.startsWith("E10") ? "write" : "read");
        QCOMPARE(kinds, QStringList({"write", "write", "write", "read", "write", "read"}));
        // The address of D10, 4000h + 2 x 10 = 4014h, goes out high byte first, but the value 1
        // goes low byte first.
        QCOMPARE(cycle.bodies().first(), QString("E10"
                                                 "4014"
                                                 "02"
                                                 "0100"));
        QCOMPARE(m.writeQueueSize(), 0);
        for (int n = 0; n < 4; ++n)
            QCOMPARE(c.device("D", 10 + n), qint64(n + 1));
    }

    void writeFrames_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<QString>("area");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("frames");
        // Bits are written one frame each, E7 for on and E8 for off, with the address low byte
        // first: M10 is 400Ah and gives 0A40. The data holds one byte for each bit.
        QTest::newRow("M10 to M12") << "RZ30"
                                    << "v1.35"
                                    << "M" << 10 << 3 << QByteArray("\x01\x00\x01", 3)
                                    << QStringList{"E70A40", "E80B40", "E70C40"};
        // 1234 is 04D2h, sent as D204. The length is passed to QByteArray because the data
        // contains zero bytes, at which it would end otherwise.
        QTest::newRow("D100 = 1234")
            << "RZ30"
            << "v1.35"
            << "D" << 100 << 1 << QByteArray("\xD2\x04\0\0", 4) << QStringList{"E1040C802D204"};
        // D numbers from 8000 on are the special registers: 8000h + 2 x 100 = 80C8h.
        QTest::newRow("D8100 is SD8100") << "RZ30"
                                         << "v1.35"
                                         << "D" << 8100 << 1 << QByteArray("\x01\0\0\0", 4)
                                         << QStringList{"E10"
                                                        "80C8"
                                                        "02"
                                                        "0100"};
        // File registers have the command E16 and addresses of their own that start at 0, so R7 is
        // at 2 x 7 = 000Eh.
        QTest::newRow("R7") << "RZ30"
                            << "v1.35"
                            << "R" << 7 << 1 << QByteArray("\x05\0\0\0", 4)
                            << QStringList{"E16"
                                           "000E"
                                           "02"
                                           "0500"};
        // 32CV201 is the second long counter, four bytes behind the first at 0C00h. Both words
        // have to travel in one frame.
        QTest::newRow("32-bit counter") << "RZ30"
                                        << "v1.35"
                                        << "32CV" << 201 << 2 << QByteArray("\x01\x02\x03\x04")
                                        << QStringList{"E10"
                                                       "0C04"
                                                       "04"
                                                       "01020304"};
        QTest::newRow("RZ50 Z1") << "RZ50"
                                 << "v1.35"
                                 << "Z" << 1 << 1 << QByteArray("\x09\0\0\0", 4)
                                 << QStringList{"E10"
                                                "80A4"
                                                "02"
                                                "0900"};
        QTest::newRow("RZ60 D0 = 1") << "RZ60"
                                     << "v1.09"
                                     << "D" << 0 << 1 << QByteArray("\x01\0\0\0", 4)
                                     << QStringList{"d"
                                                    "00030000"
                                                    "0002"
                                                    "0100"};
        // A single bit goes as one byte. M2 is at 2002h, and the address field starts with 01
        // where that of a register starts with 00.
        QTest::newRow("RZ60 M2 on") << "RZ60"
                                    << "v1.09"
                                    << "M" << 2 << 1 << QByteArray("\x01", 1)
                                    << QStringList{"d"
                                                   "01002002"
                                                   "0001"
                                                   "01"};
        // Refused: no address in the 16-bit families, or more than one entry can carry.
        QTest::newRow("B in RZ30") << "RZ30"
                                   << "v1.35"
                                   << "B" << 1 << 1 << QByteArray("\x01", 1) << QStringList();
        QTest::newRow("W in RZ30") << "RZ30"
                                   << "v1.35"
                                   << "W" << 1 << 1 << QByteArray("\x01\0\0\0", 4) << QStringList();
        QTest::newRow("three words")
            << "RZ30"
            << "v1.35"
            << "D" << 1 << 3 << QByteArray("\x01\0\0\0", 4) << QStringList();
        QTest::newRow("32CV count 1")
            << "RZ30"
            << "v1.35"
            << "32CV" << 201 << 1 << QByteArray("\x01\0\0\0", 4) << QStringList();
    }
    void writeFrames()
    {
        QFETCH(QString, model);
        QFETCH(QString, firmware);
        QFETCH(QString, area);
        QFETCH(int, start);
        QFETCH(int, count);
        QFETCH(QByteArray, data);
        QFETCH(QStringList, frames);
        FamilyScope scope(model, firmware);
        Controller c(controllerOf(model, firmware));
        onlineMonitor m;
        Cycle cycle{m, c};
        m.addrMerge({var("D", 0)});
        cycle.settle();
        cycle.sent.clear();
        // Padded to eight bytes with zeros, so that setData finds a full value behind the pointer
        // even in the rows that give a single byte.
        QByteArray buffer = data.leftJustified(8, '\0');
        // The refused rows return 1 as well: the call only queues the write, and whether a frame
        // can carry it is decided later in the cycle.
        QCOMPARE(m.setData(area, start, count, reinterpret_cast<unsigned char *>(buffer.data())),
                 1);
        // One step more than there are frames, so the read behind the writes is seen too. In the
        // refused rows this is the only step and must be that read.
        for (int i = 0; i < frames.size() + 1; ++i)
            QCOMPARE(cycle.step(), int(READ_OK));
        QCOMPARE(cycle.bodies().mid(0, frames.size()), frames);
        QVERIFY(!cycle.bodies().at(frames.size()).startsWith("E1")); // then the read
        QCOMPARE(m.writeQueueSize(), 0);
    }

    void laterValueReplacesWaitingWrite()
    {
        onlineMonitor m;
        m.addrMerge({var("D", 0)});
        const unsigned char one[4] = {1, 0, 0, 0}, two[4] = {2, 0, 0, 0};
        for (int n = 0; n < 3; ++n)
            m.setData("D", 10 + n, 1, one);
        m.setData("D", 100, 1, one);
        m.setData("D", 100, 1, two); // replaces the waiting D100
        m.setData("D", 10, 1, two);  // position 0 is never replaced
        // No step runs here, so the queue keeps all it was given: D10, D11, D12, D100 and D10 once
        // more. The second D100 took the place of the first.
        QCOMPARE(m.writeQueueSize(), 5);
    }

    void bitGroupReadModifyWrite()
    {
        Controller c(controllerOf("RZ30"));
        for (const int n : {0, 1, 2, 19, 23})
            c.setDevice("M", n, 1);
        onlineMonitor m;
        Cycle cycle{m, c};
        m.addrMerge({var("D", 0)});
        cycle.settle();
        cycle.sent.clear();
        const unsigned char value[4] = {0x34, 0x12, 0, 0};
        // 16 bits from M3 on touch three bytes, M0 to M23, so the neighbours have to be read first
        // in order to be written back unchanged.
        m.setData("K4M", 3, 16, value);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(cycle.step(), int(READ_OK));
        // 1234h shifted by 3 is 91A0h. With M0 to M2 it becomes 91A7h, and M19 and M23 add
        // 880000h; low byte first that is A7 91 88.
        QCOMPARE(cycle.bodies().mid(0, 2), QStringList({"E00880003", "E10880003"
                                                                     "A79188"}));
        // Bits 0-2 and 19-23 kept, bits 3-18 hold 1234h.
        for (int n = 0; n < 24; ++n) {
            const bool expected =
                n < 3 || n == 19 || n == 23 || (n >= 3 && n <= 18 && ((0x1234 >> (n - 3)) & 1));
            QCOMPARE(c.device("M", n), qint64(expected));
        }
    }

    void groupReadAddresses_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("frame");
        QTest::newRow("K2Y0") << "K2Y" << 0 << 8 << "E008BC001";
        // X296 is 40 past 256, the start of the upper X range, so it lies in byte 5 behind 8000h.
        QTest::newRow("X296") << "K1X" << 296 << 4 << "E00800501";
        QTest::newRow("K1SM8000") << "K1SM" << 8000 << 4 << "E008C0001";
    }
    void groupReadAddresses()
    {
        QFETCH(QString, area);
        QFETCH(int, start);
        QFETCH(int, count);
        QFETCH(QString, frame);
        onlineMonitor m;
        m.addrMerge({var("D", 0)});
        char buffer[vl408::FrameBufferSize];
        int length = 0;
        // Every registration frame is acknowledged by hand, with no emulated controller. Only then
        // is the queued write the next thing to be sent.
        while (!m.pendingFrames().isEmpty()) {
            m.getSendFrame(buffer, length);
            const char ack = vl408::ACK;
            m.dealRcvFrame(&ack, 1, nullptr);
        }
        const unsigned char v[4] = {0, 0, 0, 0};
        m.setData(area, start, count, v);
        QCOMPARE(m.getSendFrame(buffer, length), 7);
        QCOMPARE(QString::fromLatin1(body(QByteArray(buffer, length))), frame);
    }

    void registerBitReadModifyWrite_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("bit");
        QTest::addColumn<int>("value");
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<int>("after");
        // Bit 5 is 20h, so 0010h becomes 0030h, sent as 3000. The read has to come first because a
        // register can only be written as a whole.
        QTest::newRow("set D100.5")
            << 0x0010 << 5 << 1 << QStringList{"E0040C802", "E1040C8023000"} << 0x0030;
        // The bit already has the wanted value, so the read is enough and no write follows.
        QTest::newRow("already set") << 0x0030 << 5 << 1 << QStringList{"E0040C802"} << 0x0030;
        QTest::newRow("clear D100.4")
            << 0x0030 << 4 << 0 << QStringList{"E0040C802", "E1040C8022000"} << 0x0020;
    }
    void registerBitReadModifyWrite()
    {
        QFETCH(int, before);
        QFETCH(int, bit);
        QFETCH(int, value);
        QFETCH(QStringList, frames);
        QFETCH(int, after);
        Controller c(controllerOf("RZ30"));
        c.setDevice("D", 100, before);
        onlineMonitor m;
        Cycle cycle{m, c};
        m.addrMerge({var("M", 0)});
        cycle.settle();
        cycle.sent.clear();
        const unsigned char v[4] = {quint8(value), 0, 0, 0};
        // Register and bit are packed into one number, 16 for each register: D100.5 is 100 x 16 +
        // 5 = 1605.
        m.setData("Dxy", 100 * 16 + bit, 1, v);
        for (int i = 0; i < frames.size(); ++i)
            QCOMPARE(cycle.step(), int(READ_OK));
        QCOMPARE(cycle.bodies(), frames);
        QCOMPARE(c.device("D", 100), qint64(after));
        // SD8005.0 reads the special register's own address.
        m.setData("SDxy", 8005 * 16, 1, v);
        cycle.sent.clear();
        cycle.step();
        QCOMPARE(cycle.bodies().first(), QString("E00800A02"));
    }

    void indexChangeReaddresses()
    {
        Controller c(controllerOf("RZ30"));
        c.setDevice("D", 10, 100);
        c.setDevice("D", 15, 777);
        onlineMonitor m;
        Cycle cycle{m, c};
        m.addrMerge({var("D", 10, 1, "Z", 1, 1), var("Z", 1)});
        cycle.settle();
        QCOMPARE(word(m, "D", 10), 100u);
        c.setDevice("Z", 1, 5);
        cycle.sent.clear();
        QCOMPARE(cycle.step(), int(READ_OK)); // the read that sees Z1 = 5
        QCOMPARE(word(m, "Z", 1), 5u);
        // The value belongs to the address that was registered when the read was sent. Storing it
        // under D15 would show 100 for a register that holds 777.
        QCOMPARE(word(m, "D", 15), 0u); // the reply still carried D10's value
        QCOMPARE(m.wordEntries().last().offset, 5);
        const QList<QByteArray> pending = m.pendingFrames();
        // One frame is enough to give the controller the new address; reads carry D15 only after
        // it was acknowledged.
        QCOMPARE(pending.size(), 1);
        QVERIFY(body(pending.first()).contains("1E40")); // D15 is 401Eh
        cycle.settle();
        QVERIFY(c.registeredAddresses().contains(0x401E));
        QCOMPARE(word(m, "D", 15), 777u);
    }

    // The slots behind a file register's two are rewritten in place, not over its second.
    void indexChangeAfterAFileRegister()
    {
        Controller c(controllerOf("RZ30"));
        onlineMonitor m;
        Cycle cycle{m, c};
        m.addrMerge({var("R", 5), var("D", 10, 1, "Z", 1, 1), var("Z", 1)});
        cycle.settle();
        // The index register is moved to the front, although it stands last in the list.
        QCOMPARE(names(m.wordEntries()), QStringList({"Z1", "R5", "D10"}));
        c.setDevice("Z", 1, 5);
        QCOMPARE(cycle.step(), int(READ_OK));
        // D10 is the third entry but has the fourth slot, since R5 in front of it takes two. Only
        // that slot may change, from 1440 to 1E40 for D15.
        QCOMPARE(m.addressText(), QByteArray("6C81"
                                             "C0FF"
                                             "0500"
                                             "1E40"
                                             "0060"));
    }

    // A bit-group write waiting to go survives a new registration (a list changed, the
    // registration repeated), on RZ60 where it is sent at once and on the 16-bit families
    // where it goes after its read.
    void groupWriteOutlivesARegistration_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("RZ60") << "RZ60";
        QTest::newRow("RZ30") << "RZ30";
    }
    void groupWriteOutlivesARegistration()
    {
        QFETCH(QString, model);
        FamilyScope scope(model);
        Controller c(controllerOf(model));
        // M16 lies just behind the group of M0 to M15 and must still be on at the end.
        c.setDevice("M", 16, 1);
        onlineMonitor m;
        Cycle cycle{m, c};
        m.addrMerge({var("D", 0)});
        cycle.settle();
        const unsigned char value[4] = {0x34, 0x12, 0, 0};
        m.setData("K4M", 0, 16, value);
        // Stops when the read has been answered and the write made from it waits as a pending
        // frame. The limit of 40 frames keeps the loop from running on if that doesn't happen.
        if (model == QLatin1String("RZ30"))
            while (m.pendingFrames().isEmpty() && cycle.sent.size() < 40)
                QCOMPARE(cycle.step(), int(READ_OK)); // the read before the write
        // Both calls build the registration frames anew, at the very moment when the group write
        // is waiting among them or in the queue.
        m.addrUpdate({var("D", 0), var("D", 1)});
        m.refreshAddr();
        for (int i = 0; i < 8; ++i)
            QCOMPARE(cycle.step(), int(READ_OK));
        qint64 group = 0;
        for (int n = 0; n < 17; ++n)
            group |= c.device("M", n) << n;
        // 1234h in M0 to M15 and the untouched M16 as 10000h.
        QCOMPARE(group, qint64(0x11234));
    }

    // A write that no frame of the controller's family can carry is not dropped unsaid: it
    // comes back once as a refused write, the write after it goes on.
    void writeWithoutAFrameIsTold_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<QString>("area");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("count");
        // The 32-bit map has no address for timer and counter contacts.
        QTest::newRow("RZ60 K4TO0") << "RZ60"
                                    << "v1.35"
                                    << "K4TO" << 0 << 16;
        QTest::newRow("RZ60 K2CO8") << "RZ60"
                                    << "v1.35"
                                    << "K2CO" << 8 << 8;
        // The 16-bit frames have no address for W and no bit group of B.
        QTest::newRow("RZ60 v1.05 W3") << "RZ60"
                                       << "v1.05"
                                       << "W" << 3 << 1;
        QTest::newRow("RZ30 K4B0") << "RZ30"
                                   << "v1.35"
                                   << "K4B" << 0 << 16;
        QTest::newRow("RZ30 D5 three words") << "RZ30"
                                             << "v1.35"
                                             << "D" << 5 << 3;
    }
    void writeWithoutAFrameIsTold()
    {
        QFETCH(QString, model);
        QFETCH(QString, firmware);
        QFETCH(QString, area);
        QFETCH(int, start);
        QFETCH(int, count);
        FamilyScope scope(model, firmware);
        Controller c(controllerOf(model, firmware));
        // A value to compare with later: the row that writes three words to D5 must leave the 9 in
        // place.
        c.setDevice("D", 5, 9);
        onlineMonitor m;
        Cycle cycle{m, c};
        m.addrMerge({var("D", 0)});
        cycle.settle();
        cycle.lines.clear();
        const unsigned char v[4] = {0x34, 0x12, 0, 0};
        m.setData(area, start, count, v);
        const unsigned char seven[4] = {7, 0, 0, 0};
        // Queued behind the write that can't be sent, to show that this one doesn't block the
        // queue.
        m.setData("D", 100, 1, seven);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(cycle.step(), int(READ_OK));
        // Exactly three lines, a message with the area and the start. A refusal told again in a
        // later step would make the list longer.
        QCOMPARE(cycle.lines,
                 QStringList({"Register write refused", area, QString::number(start)}));
        QCOMPARE(c.device("D", 100), qint64(7));
        QCOMPARE(c.device("D", 5), qint64(9));
    }

    void refusalEndsTheStep()
    {
        Controller c(controllerOf("RZ30"));
        c.refuseDevice("D", 100);
        onlineMonitor m;
        Cycle cycle{m, c};
        m.addrMerge({var("D", 100)});
        QCOMPARE(cycle.step(), int(READ_OK)); // the registration is taken
        QCOMPARE(cycle.step(), int(PROHIBIT_READ_WRITE_REG));
        // An error byte without bit 20h goes on to the ordinary handling.
        const QByteArray soft = Controller::textFrame("@01");
        // Below the limit a bad reply still gives READ_OK and only raises the count, unlike the
        // refusal above, which ends the step at once.
        QCOMPARE(m.dealRcvFrame(soft.constData(), soft.size(), nullptr), int(READ_OK));
        QCOMPARE(m.errors(), 1);
    }

    void badRepliesCountToTheLimit()
    {
        Controller c(controllerOf("RZ30"));
        c.addFault(Fault(Fault::Nak, "E10", 5));
        onlineMonitor m;
        Cycle cycle{m, c};
        m.addrMerge({var("D", 100)});
        // Five refusals are set up. The first four are tolerated and the fifth reports READ_ERROR,
        // yet the frame stays due and is sent again until it is accepted.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(cycle.step(), int(READ_OK));
        QCOMPARE(cycle.step(), int(READ_ERROR));
        QCOMPARE(QSet<QByteArray>(cycle.sent.begin(), cycle.sent.end()).size(),
                 1);                          // the same registration frame every time
        QCOMPARE(cycle.step(), int(READ_OK)); // accepted at last
        QCOMPARE(m.errors(), 0);
    }

    // From the limit on, every bad reply is an error until a good one comes, in a
    // diagnosis round as in a read: the link counts them in a row to end monitoring.
    void badRepliesStayErrors_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("diagnosis");
        for (bool diagnosis : {false, true}) {
            const QByteArray round = diagnosis ? " in a diagnosis round" : " to reads";
            QTest::newRow("garbage" + round) << int(Fault::Garbage) << diagnosis;
            QTest::newRow("wrong checksum" + round) << int(Fault::BadChecksum) << diagnosis;
            QTest::newRow("half the data" + round) << int(Fault::Short) << diagnosis;
            // An ACK to each data read, a data frame to each registration or request.
            QTest::newRow("another request's answer" + round) << int(Fault::Foreign) << diagnosis;
        }
    }
    void badRepliesStayErrors()
    {
        QFETCH(int, fault);
        QFETCH(bool, diagnosis);
        Controller c(controllerOf("RZ30"));
        onlineMonitor m;
        Cycle cycle{m, c};
        m.addrMerge({var("D", 100)});
        cycle.settle();
        if (diagnosis) {
            m.setDiagnosis(true);
            // Two reads bring the round: the next frame asks for the diagnosis.
            QCOMPARE(cycle.step(), int(READ_OK));
            QCOMPARE(cycle.step(), int(READ_OK));
        }
        // An empty match and a count of -1 make the fault hold for every frame until clearFaults,
        // whatever the monitor sends meanwhile.
        c.addFault(Fault(Fault::Kind(fault), QByteArray(), -1));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(cycle.step(), int(READ_OK));
        // Three times the limit, so a count that starts again after the first error would give
        // READ_OK in between and fail.
        for (int i = 0; i < 12; ++i)
            QCOMPARE(cycle.step(), int(READ_ERROR));
        c.clearFaults();
        // One good reply is enough to bring the count back to 0.
        cycle.settle();
        QCOMPARE(m.errors(), 0);
        m.setDiagnosis(false);
    }

    // Only the answer the frame asked for is taken: a reply shorter or longer than the
    // read, or the answer of another request, stores nothing and counts as a bad reply.
    void repliesOtherThanAskedAreBad_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QByteArray>("match");
        QTest::newRow("short read") << int(Fault::Short) << QByteArray("E001790");
        QTest::newRow("oversized read") << int(Fault::Oversized) << QByteArray("E001790");
        QTest::newRow("ACK to a read") << int(Fault::Foreign) << QByteArray("E001790");
        QTest::newRow("data to a registration") << int(Fault::Foreign) << QByteArray("E10");
    }
    void repliesOtherThanAskedAreBad()
    {
        QFETCH(int, fault);
        QFETCH(QByteArray, match);
        Controller c(controllerOf("RZ30"));
        c.setDevice("D", 100, 1234);
        onlineMonitor m;
        Cycle cycle{m, c};
        m.addrMerge({var("D", 100), var("D", 101), var("M", 0, 20)});
        // The read rows need a finished registration so that the next frame is a read. The other
        // row starts right away, so its first frame is the registration.
        if (match.startsWith("E001790"))
            cycle.settle();
        const quint32 shown = word(m, "D", 100);
        const int storeBefore = m.storeSize();
        // The controller's value changes before the bad reply, so a monitor that took the data
        // anyway would show 4321 instead of the old value.
        c.setDevice("D", 100, 4321);
        c.addFault(Fault(Fault::Kind(fault), match, 1));
        // A single bad reply stays below the limit, so the step reports READ_OK and only errors()
        // tells that it was bad.
        QCOMPARE(cycle.step(), int(READ_OK));
        QCOMPARE(m.errors(), 1);
        QCOMPARE(word(m, "D", 100), shown);
        QCOMPARE(m.storeSize(), storeBefore);
        cycle.settle();
        QCOMPARE(word(m, "D", 100), 4321u);
        QCOMPARE(m.errors(), 0);
    }

    void diagnosisRounds_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("lines");
        QTest::newRow("RZ30") << "RZ30" << 13;
        QTest::newRow("RZ52") << "RZ52" << 20;
    }
    void diagnosisRounds()
    {
        QFETCH(QString, model);
        QFETCH(int, lines);
        FamilyScope scope(model);
        Controller c(controllerOf(model));
        c.setDevice("SD", 8061, 42);
        onlineMonitor m;
        Cycle cycle{m, c};
        m.addrMerge({var("D", 100)});
        cycle.settle();
        m.setDiagnosis(true);
        cycle.sent.clear();
        // Five steps for the two reads and the first round, ten reads, and one more step for the
        // request of the next round.
        for (int i = 0; i < 5 + 10 + 1; ++i)
            QCOMPARE(cycle.step(), int(READ_OK));
        QStringList kinds;
        // The frames are told apart by their start. The monitor's own read has the count 23h, any
        // other count there is the result of the round, and the request has a byte count from 20h
        // on where the registration has 08.
        for (const QString &b : cycle.bodies())
            kinds << (b == "E00179023"           ? "read"
                      : b.startsWith("E001790")  ? "result"
                      : b.startsWith("E1014002") ? "request"
                                                 : "registration");
        // The round uses the same registration area as the monitor, so the monitor's own list has
        // to be registered again before its reads go on.
        QCOMPARE(kinds.mid(0, 5),
                 QStringList({"read", "read", "request", "result", "registration"}));
        QCOMPARE(kinds.mid(5, 10), QStringList(QVector<QString>(10, "read").toList()));
        QCOMPARE(kinds.at(15), QString("request"));
        QCOMPARE(cycle.lines.size(), lines);
        QCOMPARE(cycle.lines.first(), QString("Fault Diagnosis"));
        QCOMPARE(cycle.lines.at(2),
                 model == "RZ52" ? QString("42") : QString("0")); // flag SM8061 off
        QCOMPARE(cycle.lines.at(lines - 2), QString("1"));        // SM8000: running
        QCOMPARE(cycle.lines.last(), QString("0"));
        m.setDiagnosis(false);
    }

    // A round whose result read is answered badly ends there: the monitor's registration
    // goes again and the reads go on, the next round after ten good reads. Asked again at
    // once, the request's ACK would clear the count each time and the round would stand in
    // for the reads for good.
    void failedDiagnosisRoundGivesWayToReads()
    {
        Controller c(controllerOf("RZ30"));
        onlineMonitor m;
        Cycle cycle{m, c};
        m.addrMerge({var("D", 100)});
        cycle.settle();
        m.setDiagnosis(true);
        cycle.sent.clear();
        c.addFault(Fault(Fault::Foreign, "E00179036", -1)); // the result read: an ACK
        // Two reads, the failed round of three frames, ten reads and the next round again, 18
        // steps in all.
        for (int i = 0; i < 2 + 3 + 10 + 3; ++i)
            QCOMPARE(cycle.step(), int(READ_OK));
        QStringList kinds;
        for (const QString &b : cycle.bodies())
            kinds << (b == "E00179023"           ? "read"
                      : b == "E00179036"         ? "result"
                      : b.startsWith("E1014002") ? "request"
                                                 : "registration");
        const QStringList round{"request", "result", "registration"};
        QCOMPARE(kinds, QStringList({"read", "read"}) + round +
                            QStringList(QVector<QString>(10, "read").toList()) + round);
        QCOMPARE(m.errors(), 0); // the registration's ACK was good
        c.clearFaults();
        m.setDiagnosis(false);
    }

    void rz60ReadsInTurn()
    {
        FamilyScope scope("RZ60", "v1.09");
        Controller c(controllerOf("RZ60", "v1.09"));
        c.setDevice("M", 98, 1);
        onlineMonitor m;
        Cycle cycle{m, c};
        // M0 to M98 and SM8000 are 100 entries, 64 in the first read and 36 in the second, which
        // asks for 36 x 4 = 144 = 90h bytes. M98 is the very last of them.
        m.addrMerge({var("M", 0, 99)});
        for (int i = 0; i < 2; ++i)
            QCOMPARE(cycle.step(), int(READ_OK)); // two registration frames
        cycle.sent.clear();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(cycle.step(), int(READ_OK));
        // The third step goes back to the first read, so the two take turns and no part of the
        // list is left behind.
        QCOMPARE(cycle.bodies(), QStringList({"u007100000100",
                                              "u00710100"
                                              "0090",
                                              "u007100000100"}));
        // The last frame asked for 256 bytes, which are 512 hex characters, and the reply has 12
        // more around them.
        QCOMPARE(cycle.expected, 8 * 64 + 12);
        unsigned char b[1] = {0};
        m.getData("M", 98, 1, b);
        QCOMPARE(int(b[0]), 1);
    }

    void operationsSelectedElsewhereTouchNothing()
    {
        Vl408Library lib;
        QVERIFY(lib.isLoaded());
        auto setData = reinterpret_cast<vl408::SetDataFn>(lib.resolve("intf_setData"));
        auto addrUpdate = reinterpret_cast<vl408::AddrUpdateFn>(lib.resolve("intf_addrUpdate"));
        lib.setCommunicateType(COMM_CLOCK);
        unsigned char v[4] = {1, 0, 0, 0};
        // With the clock selected both calls return 0, where the monitor would answer 1 for a
        // queued write and the number of entries for a list.
        QCOMPARE(setData("D", 0, 1, v), 0);
        QList<VARIABLE> list{var("D", 1)};
        QCOMPARE(addrUpdate(list), 0);
        lib.setCommunicateType(0);
    }

    // The GUI thread reads values and queues writes while the cycle runs. The cycle goes on
    // until the reader has queued all its writes, however the two threads are scheduled.
    void concurrentAccess()
    {
        Controller c(controllerOf("RZ30"));
        onlineMonitor m;
        m.addrMerge({var("D", 0, 50), var("M", 0, 100), var("M", 100, 100)});
        std::atomic<bool> stop{false};
        std::atomic<bool> written{false};
        QThread *reader = QThread::create([&] {
            // Room for the larger of the two reads: 50 words are 100 bytes, 200 bits only 25.
            unsigned char b[100];
            int n = 0;
            while (!stop.load()) {
                m.getData("D", 0, 50, b);
                m.getData("M", 0, 200, b);
                // Each pass queues one register and one bit group with the values 0 to 59 in turn.
                // Only when all are queued does written become true; after that the thread goes on
                // reading until stop is set.
                if (n < 60) {
                    const unsigned char v[4] = {quint8(n++), 0, 0, 0};
                    m.setData("D", n % 50, 1, v);
                    m.setData("K4M", 0, 16, v);
                } else {
                    written = true;
                }
            }
        });
        reader->start();
        Cycle cycle{m, c};
        QElapsedTimer running;
        running.start();
        int steps = 0;
        // At least 200 steps and at least until the writes are queued, with a time limit in case
        // the reader never gets that far.
        while ((steps < 200 || !written.load()) && running.elapsed() < tvtest::waitMs()) {
            cycle.step();
            ++steps;
        }
        // The thread uses locals of this function by reference, so it is stopped and joined before
        // the first check that can return early.
        stop = true;
        reader->wait();
        delete reader;
        QVERIFY2(written.load(), "the reader did not queue its writes in time");
        // The queue may still be full when the reader ends. These steps send what is left, so the
        // checks below see a quiet state.
        for (int i = 0; i < 400; ++i)
            cycle.step();
        // 50 words, 200 bits and SM8000.
        QCOMPARE(m.storeSize(), 251);
        QCOMPARE(m.writeQueueSize(), 0);
        // The last bit-group write holds 59 (3Bh) in M0..M15.
        QCOMPARE(c.device("M", 0) | c.device("M", 1) << 1 | c.device("M", 3) << 3 |
                     c.device("M", 6) << 6,
                 qint64(0x0B));
    }
};

TV_TEST_CLASS(TestMonitorAddressMaps)
TV_TEST_CLASS(TestMonitorPlanning)
TV_TEST_CLASS(TestMonitorCycle)
#include "tst_monitor.moc"
