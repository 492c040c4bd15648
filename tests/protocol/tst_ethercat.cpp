// EtherCAT configuration transfer and PDO monitor: images, frames, the download and
// upload sequences, the monitor cycle, bounds, and round trips through the emulator.
#include "ethercatconfigwrite.h"
#include "monitorpdo.h"
#include "testregistry.h"
#include "vl408driver.h"

#include <QTest>

using tvemu::Controller;
using tvemu::ControllerConfig;
using tvemu::Fault;

namespace {

// Wraps a body in the protocol's text frame: STX, the body, ETX and two checksum digits, as
// layoutOfTwoSlaves spells out byte by byte. The tests use it both for expected requests and for
// made-up replies. The overloads below do something else: they ask a driver object for its next
// request.
QByteArray frameOf(const QByteArray &body)
{
    return programCommunication::textFrame(body);
}

// Sub-index and bit length are stored as decimal text because the record holds strings throughout.
// The index is passed through as given, so the caller chooses its notation.
entry_eni_t entry(const QString &index, int subIndex, int bitLen)
{
    entry_eni_t e;
    e.index = index;
    e.subIndex = QString::number(subIndex);
    e.bitLen = QString::number(bitLen);
    return e;
}

// Entry i gets index 6000h + i, sub-index i + 1 and alternating widths that start at 32 bits, so
// three entries are 32, 16 and 32 bits wide. The varying values let a round trip show entries that
// were swapped or shifted.
pdo_eni_t pdo(const QString &index, int entries, const QString &name = {})
{
    pdo_eni_t p;
    p.index = index;
    p.name = name;
    for (int i = 0; i < entries; ++i)
        p.entries << entry(QStringLiteral("#x%1").arg(0x6000 + i, 0, 16), i + 1, i % 2 ? 16 : 32);
    return p;
}

// The numbers mix decimal and "#x" text on purpose of coverage: vendor 1337 is 539h and the
// revision is 10002h, and slotSlaveImage finds both in the image. Tests that need another slot or
// type overwrite those fields afterwards.
slave_eni_t slave(const QString &product, int txEntries, int rxEntries)
{
    slave_eni_t s;
    s.info.vendorId = QStringLiteral("1337");
    s.info.productCode = product;
    s.info.revisionNo = QStringLiteral("#x10002");
    s.info.operationMode = QStringLiteral("8");
    s.info.slaveType = QStringLiteral("2");
    s.info.slotNumber = QStringLiteral("0");
    s.txPdo = pdo(QStringLiteral("#x1a00"), txEntries);
    s.rxPdo = pdo(QStringLiteral("#x1600"), rxEntries);
    return s;
}

// Both slaves carry the same product code, once as "#x1234" and once as "4660", so the two
// notations must end up as the same number. Slave 0 has 3 + 2 entries; slave 1 has 1 + 1 entries
// and a module with two more, which also takes a marker record.
EtherCATInfo_RENI twoSlaves()
{
    EtherCATInfo_RENI r;
    r.uid = QStringLiteral("TV-ENI-0001");
    r.cycleTime = QStringLiteral("1000");
    r.cycleOffset = QStringLiteral("25");
    slave_eni_t digital = slave(QStringLiteral("4660"), 1, 1);
    module_eni_t m;
    m.moduleIdent = QStringLiteral("4097");
    m.index = QStringLiteral("0");
    m.txPdo = pdo(QStringLiteral("#x1a10"), 2, QStringLiteral("Analog inputs"));
    digital.modules << m;
    r.slaves << slave(QStringLiteral("#x1234"), 3, 2) << digital;
    r.count = 2;
    return r;
}

// Takes the driver by const reference, so getSendData has to stay a const call. It is given no
// capacity, which is why the buffer has the full frame size. The length is passed on to QByteArray
// because a frame is not a terminated string.
QByteArray frameOf(const etherCatConfigWrite &w)
{
    char buffer[vl408::FrameBufferSize] = {};
    int length = 0;
    w.getSendData(buffer, length);
    return QByteArray(buffer, length);
}

// The reply is taken by value because this dealData wants a writable pointer; data() then detaches
// the copy and the caller's bytes stay as they were.
int deal(etherCatConfigWrite &w, QByteArray reply, QStringList &lines)
{
    return w.dealData(reply.data(), reply.size(), &lines);
}

// Runs a whole transfer between the driver and the emulated controller: one lambda supplies the
// request, the other hands over the reply. The returned Exchange holds the final result, the
// reported lines and the frames sent, which the tests inspect afterwards.
Exchange transfer(Controller &c, etherCatConfigWrite &w, int maxSteps = 400)
{
    return runInProcess(
        c, [&](char *b, int &l) { w.getSendData(b, l); },
        [&](char *r, int l, QStringList *lines) {
            // A fresh list receives the lines of this one reply and is then appended, so lines of
            // earlier steps survive whatever dealData does with the list it is given.
            QStringList out;
            const int result = w.dealData(r, l, &out);
            *lines += out;
            return result;
        },
        maxSteps);
}

// The configuration a record leaves in the controller's memory.
QByteArray configurationMemory(const Controller &c, int slaves)
{
    QByteArray out = c.readMemory(Controller::Rz60, etherCatConfigWrite::MasterAddress, 8);
    // Slave blocks start 400h apart, and 544 bytes cover the 32-byte head plus 64 records of 8
    // bytes. A shorter read would let differences in the last records go unnoticed.
    for (int i = 0; i < slaves; ++i)
        out += c.readMemory(Controller::Rz60, etherCatConfigWrite::SlaveAddress + 0x400u * i, 544);
    return out + c.readMemory(Controller::Rz60, etherCatConfigWrite::IdentityAddress, 32);
}

} // namespace

// Checks the configuration transfer on three levels: the image bytes built from a record, single
// requests against hand-made replies, and whole transfers against the emulated controller. Qt Test
// calls a slot ending in _data first, to supply the rows of the slot it is named after. The class
// is declared in a source file, so the moc output has to be included at the end.
class TestEtherCatConfig : public QObject
{
    Q_OBJECT
private slots:
    // A "#x" prefix selects hexadecimal and anything else is read as decimal. Text that does not
    // parse gives 0 instead of an error, so "0x10" is 0 and not 16.
    void numberRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("value");
        QTest::newRow("decimal") << "6656" << 0x1A00u;
        QTest::newRow("hexadecimal") << "#x1A00" << 0x1A00u;
        QTest::newRow("lower-case hexadecimal") << "#x1a00" << 0x1A00u;
        QTest::newRow("hexadecimal, not a number") << "#xZZ" << 0u;
        QTest::newRow("not a number") << "0x10" << 0u;
        QTest::newRow("empty") << "" << 0u;
    }
    void numberRule()
    {
        QFETCH(QString, text);
        QFETCH(uint, value);
        QCOMPARE(etherCatConfigWrite::dealConfig_u32(text), quint32(value));
        QCOMPARE(etherCatConfigWrite::dealConfig_u16(text), quint16(value));
        // The way back yields lower-case digits without the "#x" prefix.
        QCOMPARE(etherCatConfigWrite::DecToHex(0x1A00), QString("1a00"));
    }

    void slotSlaveImage()
    {
        etherCatConfigWrite w;
        slave_eni_t s = slave(QStringLiteral("#x00030002"), 1, 0);
        s.info.slotNumber = QStringLiteral("1");
        s.info.slaveType = QStringLiteral("3");
        const QByteArray bytes = w.buildImage(s).bytes();
        // One entry makes one record, so the image is the 32-byte head and 8 bytes.
        QCOMPARE(bytes.size(), 32 + 8);
        // Numbers lie in the image with the low byte first: vendor 1337 = 539h becomes 39050000,
        // product 00030002h becomes 02000300 and revision 10002h becomes 02000100.
        QCOMPARE(bytes.left(24).toHex(), QByteArray("0100"
                                                    "0000"
                                                    "39050000"
                                                    "02000300"
                                                    "02000100"
                                                    "0800"
                                                    "2200"
                                                    "01000000"));
        // A record is four 16-bit words: PDO index 1A00h, entry index 6000h, sub-index 1 and bit
        // length 32 = 20h.
        QCOMPARE(bytes.mid(32).toHex(), QByteArray("001a"
                                                   "0060"
                                                   "0100"
                                                   "2000"));
    }

    // The flag needs three things together: slave type 1 and the customize name on both the
    // transmit and the receive side. The second row breaks the type, the third one name, and
    // either is enough to clear it.
    void customPdoFlag_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("tx");
        QTest::addColumn<QString>("rx");
        QTest::addColumn<int>("flag");
        QTest::newRow("custom") << "1"
                                << "customize TXPDO"
                                << "customize RXPDO" << 1;
        QTest::newRow("other type") << "2"
                                    << "customize TXPDO"
                                    << "customize RXPDO" << 0;
        QTest::newRow("one side only") << "1"
                                       << "customize TXPDO"
                                       << "Outputs" << 0;
    }
    void customPdoFlag()
    {
        QFETCH(QString, type);
        QFETCH(QString, tx);
        QFETCH(QString, rx);
        QFETCH(int, flag);
        slave_eni_t s = slave("1", 1, 1);
        s.info.slaveType = type;
        s.txPdo.name = tx;
        s.rxPdo.name = rx;
        // A default-constructed object is enough, since buildImage needs no transfer to have been
        // started.
        QCOMPARE(int(etherCatConfigWrite().buildImage(s).customPdo), flag);
    }

    // Modules whose records would pass 58 are left out, and every module after them.
    void modulesPastTheRecordLimit()
    {
        // The slave's own entries take 30 + 20 = 50 records. The first module adds a marker and 5
        // entries, which makes 56. The second needs 1 + 3 more and would reach 60, so it is left
        // out. The third, a marker alone, would fit at 57 but is dropped too because it follows a
        // dropped one.
        slave_eni_t s = slave("1", 30, 20);
        for (int entries : {5, 3, 0}) {
            module_eni_t m;
            m.moduleIdent = QString::number(100 + entries);
            m.rxPdo = pdo("#x1610", entries, "digital outputs");
            s.modules << m;
        }
        // Starts at a value no count can have, so the comparison below also fails if buildImage
        // leaves the output untouched.
        int dropped = -1;
        const SlavePackData image = etherCatConfigWrite().buildImage(s, &dropped);
        QCOMPARE(image.records.size(), 50 + 1 + 5);
        QCOMPARE(dropped, 2);
        // A module's records are introduced by a marker: FF00h in the first word and the module
        // ident, here 100 + 5, in the second. Counting from 0, record 50 is the first one after
        // the slave's own.
        const std::array<quint16, 4> marker{0xFF00, 105, 0, 0};
        QCOMPARE(image.records.at(50), marker);

        EtherCATInfo_RENI r;
        r.count = 1;
        r.slaves << s;
        etherCatConfigWrite w;
        w.etherCatConfigData("DownLoad", r);
        QCOMPARE(w.droppedModules(), 2);
        // Leaving modules out is not a refusal: the download still runs, and the number is
        // reported separately.
        QVERIFY(w.refusal().isEmpty());

        // The end of that download tells the program how many modules stayed behind, so
        // that it does not call the download complete without a word.
        Controller c;
        const Exchange ex = transfer(c, w);
        QCOMPARE(ex.result, int(COMM_OK));
        // The notice has to come before "OVER", which stays the last line of a finished transfer.
        QCOMPARE(ex.lines.mid(ex.lines.size() - 2), QStringList({"MODULES_NOT_SENT 2", "OVER"}));
        // A download that sends every module says nothing of the kind.
        w.etherCatConfigData("DownLoad", twoSlaves());
        // The same driver object is used again, so this also checks that the number of dropped
        // modules does not carry over into the next download.
        Controller c2;
        const Exchange whole = transfer(c2, w);
        QCOMPARE(whole.result, int(COMM_OK));
        for (const QString &line : whole.lines)
            QVERIFY(!line.startsWith(QLatin1String("MODULES_NOT_SENT")));
    }

    // The slave list has two entries, so a count of 3 points past its end. A count below the list
    // size is a different matter: undecodableRepliesEndTheUpload downloads with 0 and 1.
    void refusedConfigurations_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("ownEntries");
        QTest::newRow("count beyond the slave list") << 3 << 4;
        QTest::newRow("negative count") << -1 << 4;
        QTest::newRow("more than 64 own entries") << 2 << 65;
    }
    void refusedConfigurations()
    {
        QFETCH(int, count);
        QFETCH(int, ownEntries);
        EtherCATInfo_RENI r = twoSlaves();
        // Splits the entries over both directions, 65 into 33 and 32, so neither side passes 64
        // alone and the limit has to be applied to the sum.
        r.slaves[1] = slave("1", ownEntries - ownEntries / 2, ownEntries / 2);
        r.count = count;
        etherCatConfigWrite w;
        w.etherCatConfigData("DownLoad", r);
        QVERIFY(!w.refusal().isEmpty());
        // A refused configuration still offers the opening ENQ. The error comes out when the reply
        // is handled, so a caller that runs the usual send and receive loop ends there with
        // READ_ERROR, and the reason is to be had from refusal().
        QCOMPARE(frameOf(w), QByteArray(1, vl408::ENQ));
        QStringList lines;
        QCOMPARE(deal(w, QByteArray(1, vl408::ACK), lines), int(READ_ERROR));
        QVERIFY(lines.isEmpty());
        QCOMPARE(w.resultText(), QString("OVER"));
    }

    void downloadSequence()
    {
        etherCatConfigWrite w;
        w.etherCatConfigData("DownLoad", twoSlaves());
        QList<QByteArray> frames;
        QStringList lines;
        QList<int> results;
        QStringList progress;
        // The bound of 10 is above the five steps expected, so a sequence that never ends fails
        // the size check below instead of hanging the test.
        for (int i = 0; i < 10; ++i) {
            frames << frameOf(w);
            // The same reply answers all steps, the ENQ included, so the download goes on without
            // the reply having to vary with the block written.
            results << deal(w, frameOf("60200008"), lines);
            progress += lines;
            if (results.last() != READ_OK)
                break;
        }
        QCOMPARE(frames.size(), 5);
        QCOMPARE(frames.at(0), QByteArray(1, vl408::ENQ));
        // The body is the command d, address 60200000, length 0008 and the data. The cycle time
        // 1000 goes out as 3E8h and the offset 25 as 250 = FAh, both low byte first.
        QCOMPARE(frames.at(1), frameOf("d602000000008E8030000FA000000"));
        // mid(1) skips the STX. The length 48h is 72 bytes, and the next slave's block follows
        // 400h further on.
        QCOMPARE(frames.at(2).mid(1, 13), QByteArray("d602010000048")); // 32 + 5 x 8 bytes
        QCOMPARE(frames.at(3).mid(1, 13), QByteArray("d602014000048")); // marker and 4 entries
        // The identity is written last and with its real length, 0Bh for the 11 characters,
        // whereas the upload reads 32 bytes at this address.
        QCOMPARE(frames.at(4),
                 frameOf("d602FFE00000B" + QByteArray("TV-ENI-0001").toHex().toUpper()));
        // 2 is READ_OK, which keeps the loop going; the 6 after the identity block ends it.
        QCOMPARE(results, QList<int>({2, 2, 2, 2, 6}));
        QCOMPARE(progress, QStringList({"0", "0", "0", "OVER"}));
        QCOMPARE(w.stage(), 0);
    }

    void replyChecks()
    {
        etherCatConfigWrite w;
        w.etherCatConfigData("DownLoad", twoSlaves());
        QStringList lines;
        QByteArray bad = frameOf("60200008");
        // Swaps the last checksum digit for one that is certain to differ, whatever the right
        // digit is.
        bad[bad.size() - 1] = bad.at(bad.size() - 1) == '0' ? '1' : '0';
        QCOMPARE(deal(w, bad, lines), int(READ_ERROR)); // no resend on a bad checksum
        // The failed check ended the transfer, so it is begun anew before the NAK limit is tested.
        w.etherCatConfigData("DownLoad", twoSlaves());
        // Up to the limit a NAK leaves the request as it was, and the same ENQ goes out again. The
        // next NAK ends the transfer and returns the stage to 0.
        for (int i = 0; i < etherCatConfigWrite::MaxNakResends; ++i) {
            QCOMPARE(deal(w, QByteArray(1, vl408::NAK), lines), int(READ_OK));
            QCOMPARE(frameOf(w), QByteArray(1, vl408::ENQ));
        }
        QCOMPARE(deal(w, QByteArray(1, vl408::NAK), lines), int(READ_ERROR));
        QCOMPARE(w.stage(), 0);
    }

    // A new controller holds no configuration, so the upload meets an empty slave block at once.
    // That counts as a normal end with no slaves, not as an error.
    void uploadEndsAtAnEmptyBlock()
    {
        Controller c;
        etherCatConfigWrite w;
        w.etherCatConfigData("UpLoad", EtherCATInfo_RENI());
        const Exchange ex = transfer(c, w);
        QCOMPARE(ex.result, int(COMM_OK));
        QCOMPARE(ex.lines, QStringList({"0", "0", "OVER"}));
        EtherCATInfo_RENI r;
        // The wrong count is set beforehand so that getEtherCatData has to overwrite it, not
        // merely leave a default in place.
        r.count = 7;
        w.getEtherCatData(r);
        QCOMPARE(r.count, 0);
        QVERIFY(r.slaves.isEmpty());
        QCOMPARE(r.cycleTime, QString("0"));
    }

    void downloadThenUploadAgainstTheController()
    {
        Controller c;
        etherCatConfigWrite w;
        const EtherCATInfo_RENI sent = twoSlaves();
        w.etherCatConfigData("DownLoad", sent);
        QCOMPARE(transfer(c, w).result, int(COMM_OK));
        QCOMPARE(c.readMemory(Controller::Rz60, 0x60200000, 8).toHex(),
                 QByteArray("e8030000fa000000"));
        // Taken straight after the first download, so the last comparison of this test sets the
        // second download against the first, byte for byte.
        const QByteArray memory = configurationMemory(c, 2);

        w.etherCatConfigData("UpLoad", EtherCATInfo_RENI());
        const Exchange ex = transfer(c, w);
        QCOMPARE(ex.result, int(COMM_OK));
        EtherCATInfo_RENI back;
        w.getEtherCatData(back);
        QCOMPARE(back.uid, sent.uid);
        QCOMPARE(back.cycleTime, sent.cycleTime);
        QCOMPARE(back.cycleOffset, sent.cycleOffset);
        QCOMPARE(back.count, 2);
        QCOMPARE(back.slaves.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const slave_eni_t &a = sent.slaves.at(i);
            const slave_eni_t &b = back.slaves.at(i);
            // The sent slaves have no name set; on upload a name is made from the position, Slave0
            // and Slave1.
            QCOMPARE(b.info.name, QString("Slave%1").arg(i));
            // The product code comes back as decimal text while slave 0 was sent as "#x1234". Both
            // sides are therefore compared as numbers, here 4660.
            QCOMPARE(b.info.productCode.toUInt(),
                     etherCatConfigWrite::dealConfig_u32(a.info.productCode));
            QCOMPARE(b.info.revisionNo, QString::number(0x10002));
            QCOMPARE(b.info.slaveType, a.info.slaveType);
            // The slave's own cycle time is derived from the master's: 1000 comes back as 1000000.
            QCOMPARE(b.cycleTime0, QString("1000000"));
            // Unlike the idents, PDO and entry indexes come back in the "#x" notation they were
            // sent in, so the text itself can be compared.
            QCOMPARE(b.txPdo.index, a.txPdo.index);
            QCOMPARE(b.txPdo.entries.size(), a.txPdo.entries.size());
            QCOMPARE(b.rxPdo.entries.size(), a.rxPdo.entries.size());
            for (int e = 0; e < a.txPdo.entries.size(); ++e) {
                QCOMPARE(b.txPdo.entries.at(e).index, a.txPdo.entries.at(e).index);
                QCOMPARE(b.txPdo.entries.at(e).bitLen, a.txPdo.entries.at(e).bitLen);
            }
            QCOMPARE(b.modules.size(), a.modules.size());
        }
        QCOMPARE(back.slaves.at(1).modules.at(0).moduleIdent, QString("4097"));
        QCOMPARE(back.slaves.at(1).modules.at(0).txPdo.entries.size(), 2);

        // The record read back writes the same configuration again.
        c.reset(ControllerConfig());
        w.etherCatConfigData("DownLoad", back);
        QCOMPARE(transfer(c, w).result, int(COMM_OK));
        // The uploaded record differs in notation, with "4660" where "#x1234" was sent, yet it has
        // to give identical bytes.
        QCOMPARE(configurationMemory(c, 2), memory);
    }

    // Records 32 on come back through the second half of the slave block.
    void recordsPast32ComeBackInTheSecondHalf()
    {
        Controller c;
        EtherCATInfo_RENI r;
        r.uid = QStringLiteral("U");
        r.cycleTime = QStringLiteral("500");
        r.cycleOffset = QStringLiteral("0");
        // 30 + 10 entries make 40 records. The first 32 hold all transmit entries and two receive
        // entries, so the receive PDO is cut by the boundary and its other eight entries have to
        // be joined on.
        r.slaves << slave("7", 30, 10);
        r.count = 1;
        etherCatConfigWrite w;
        w.etherCatConfigData("DownLoad", r);
        QCOMPARE(transfer(c, w).result, int(COMM_OK));
        w.etherCatConfigData("UpLoad", EtherCATInfo_RENI());
        const Exchange ex = transfer(c, w);
        QCOMPARE(ex.result, int(COMM_OK));
        // The length 0100 is 256 bytes, room for 32 records. The first read is 0120, which is 32
        // bytes more because it includes the head.
        QVERIFY(ex.frames.contains(frameOf("u602012880100")));
        EtherCATInfo_RENI back;
        w.getEtherCatData(back);
        QCOMPARE(back.slaves.size(), 1);
        QCOMPARE(back.slaves.at(0).txPdo.entries.size(), 30);
        QCOMPARE(back.slaves.at(0).rxPdo.entries.size(), 10);
        QCOMPARE(back.slaves.at(0).rxPdo.index, QString("#x1600"));
        QCOMPARE(back.slaves.at(0).rxPdo.entries.last().index, QString("#x6009"));
    }

    // Module idents as the device description writes them ("#x..."), and a module whose
    // marker ends the first half of the block: every module comes back with its ident,
    // index and entries, none of them taken for the slave's own.
    void modulesComeBackWithTheirIdents()
    {
        // The slave's own entry is record 0 and module i has its marker at record 1 + 2i. Module
        // 15 thus has its marker at 31, the last record of the first half, and its entry at 32 in
        // the second, so the current module must be remembered across the two reads.
        slave_eni_t s = slave("#x500001", 1, 0);
        s.info.slaveType = QStringLiteral("3");
        for (int i = 0; i < 20; ++i) {
            module_eni_t m;
            // Pads to eight digits, "#x00001001" or "#x00001002". The idents repeat, so a module
            // cannot be identified by its ident alone.
            m.moduleIdent = QStringLiteral("#x%1").arg(0x1001 + i % 2, 8, 16, QLatin1Char('0'));
            m.index = QString::number(i);
            if (i % 2)
                m.rxPdo = pdo(QStringLiteral("#x%1").arg(0x1600 + i, 0, 16), 1, "DIGITAL OUT");
            else
                m.txPdo = pdo(QStringLiteral("#x%1").arg(0x1a00 + i, 0, 16), 1, "DIGITAL IN");
            s.modules << m;
        }
        EtherCATInfo_RENI r;
        r.uid = QStringLiteral("M");
        r.cycleTime = QStringLiteral("1000");
        r.cycleOffset = QStringLiteral("0");
        r.slaves << s;
        r.count = 1;
        Controller c;
        etherCatConfigWrite w;
        w.etherCatConfigData("DownLoad", r);
        QCOMPARE(transfer(c, w).result, int(COMM_OK));
        w.etherCatConfigData("UpLoad", EtherCATInfo_RENI());
        QCOMPARE(transfer(c, w).result, int(COMM_OK));
        EtherCATInfo_RENI back;
        w.getEtherCatData(back);
        QCOMPARE(back.slaves.size(), 1);
        const slave_eni_t &b = back.slaves.at(0);
        QCOMPARE(b.info.slaveType, QString("3"));
        // The slave has one transmit entry and no receive entry of its own. A larger number here
        // would mean that module records were counted as the slave's.
        QCOMPARE(b.txPdo.entries.size(), 1);
        QCOMPARE(b.rxPdo.entries.size(), 0);
        QCOMPARE(b.modules.size(), 20);
        for (int i = 0; i < 20; ++i) {
            const module_eni_t &m = b.modules.at(i);
            // Idents come back in decimal, 4097 and 4098, although they were sent in hexadecimal.
            QCOMPARE(m.moduleIdent, QString::number(0x1001 + i % 2));
            QCOMPARE(m.index, QString::number(i));
            QCOMPARE(m.txPdo.entries.size(), i % 2 ? 0 : 1);
            QCOMPARE(m.rxPdo.entries.size(), i % 2 ? 1 : 0);
        }
    }

    // An undecodable reply is asked for again as often as the module allows, then the
    // transfer fails. Each read that failed goes out once more and the reply to that
    // only rebuilds the request, so n failed reads take 2n - 1 requests. A misdirected
    // reply, well formed but the data of another read (its echoed end address tells),
    // counts as undecodable: its data must not land in the record.
    void undecodableRepliesEndTheUpload_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QByteArray>("match");
        QTest::addColumn<int>("slaves");
        QTest::addColumn<int>("failedReads");
        // The first read plus its retries. The first half of a slave block has a separate limit,
        // hence the second constant.
        const int retried = 1 + etherCatConfigWrite::MaxDecodeRetries;
        const int firstHalf = etherCatConfigWrite::MaxFirstHalfFailures;
        // A reply longer than the read asked for answers another read, as the monitor
        // holds.
        for (const Fault::Kind kind : {Fault::Short, Fault::Misdirected, Fault::Oversized}) {
            const char *name = kind == Fault::Short         ? "short"
                               : kind == Fault::Misdirected ? "misdirected"
                                                            : "oversized";
            // The enum travels as an int, which a test column can hold without registering a type
            // of its own; the test converts it back.
            const int k = int(kind);
            QTest::addRow("%s master parameters", name)
                << k << QByteArray("u602000000008") << 0 << retried;
            QTest::addRow("%s identity", name) << k << QByteArray("u602FFE000020") << 0 << retried;
            QTest::addRow("%s second half", name)
                << k << QByteArray("u602012880100") << 1 << retried;
            QTest::addRow("%s first half", name)
                << k << QByteArray("u602010000120") << 1 << firstHalf;
        }
    }
    void undecodableRepliesEndTheUpload()
    {
        QFETCH(int, fault);
        QFETCH(QByteArray, match);
        QFETCH(int, slaves);
        Controller c;
        etherCatConfigWrite w;
        EtherCATInfo_RENI r = twoSlaves();
        // Only the counted slaves are sent, so with 0 the upload finds an empty block and with 1
        // it also reads both halves of slave 0.
        r.count = slaves;
        w.etherCatConfigData("DownLoad", r);
        QCOMPARE(transfer(c, w).result, int(COMM_OK));
        // The fault is added after the download has finished, so it is the upload that runs into
        // it.
        c.addFault(Fault(Fault::Kind(fault), match, -1));
        w.etherCatConfigData("UpLoad", EtherCATInfo_RENI());
        const Exchange ex = transfer(c, w);
        QCOMPARE(ex.result, int(READ_ERROR));
        int asked = 0;
        // Skips the STX to compare the command, address and length. For the one-byte ENQ nothing
        // is left, so it does not match.
        for (const QByteArray &f : ex.frames)
            asked += f.mid(1).startsWith(match) ? 1 : 0;
        QFETCH(int, failedReads);
        QCOMPARE(asked, 2 * failedReads - 1);
    }
};
TV_TEST_CLASS(TestEtherCatConfig)

namespace {

// The transmit list sets the number of slaves. A receive list that is shorter, or empty, is
// allowed: value(i) then gives an empty list and the slave gets no receive entries.
PDOWriteData table(const QList<QList<int>> &tx, const QList<QList<int>> &rx, const QString &uid)
{
    PDOWriteData d;
    d.uid = uid;
    d.slaveCount = tx.size();
    for (int i = 0; i < tx.size(); ++i) {
        slave_pdo s;
        for (int bits : tx.at(i))
            s.txEntries << eni{quint32(bits)};
        for (int bits : rx.value(i))
            s.rxEntries << eni{quint32(bits)};
        d.pdoTable << s;
    }
    return d;
}

QByteArray frameOf(const MonitorPDO &m)
{
    char buffer[vl408::FrameBufferSize] = {};
    int length = 0;
    m.getSendData(buffer, length);
    return QByteArray(buffer, length);
}

// The monitor's dealData takes a const pointer, so the reply needs no copy here.
int deal(MonitorPDO &m, const QByteArray &reply, QStringList &lines)
{
    return m.dealData(reply.constData(), reply.size(), &lines);
}

} // namespace

// Follows the monitor cycle: master flag, identity check, then the transmit and the receive data
// of the picked slave, then the flag again. PDOMonitorData loads a table when its first argument
// is false and changes the picked slave when it is true.
class TestPdoMonitor : public QObject
{
    Q_OBJECT
private slots:
    void layoutOfTwoSlaves()
    {
        MonitorPDO m;
        // Entries are packed without gaps. Slave 0 has 2 + 4 = 6 transmit bytes, so slave 1 starts
        // at 6; its receive side starts at 2. The image sizes are four more than the data, 7 + 4 =
        // 11 and 2 + 4 = 6.
        m.PDOMonitorData(false, table({{16, 32}, {8}}, {{16}, {}}, "x"));
        QCOMPARE(m.slave(0).txOffset, 0u);
        QCOMPARE(m.slave(0).txEntries.at(1).byteOffset, 2u);
        QCOMPARE(m.slave(1).txOffset, 6u);
        QCOMPARE(m.slave(1).rxOffset, 2u);
        QCOMPARE(m.txImageSize(), 11);
        QCOMPARE(m.rxImageSize(), 6);
        // The literal is split because a hex escape takes in all hex digits that follow; written
        // together, the E and the F0 would become part of the control characters. F0 is the low
        // byte of the sum over the body and the ETX, 1F0h.
        QCOMPARE(frameOf(m), QByteArray("\x02"
                                        "E008C3901\x03"
                                        "F0"));
        QCOMPARE(m.state(), 1);
    }

    // Values are read low byte first, over as many whole bytes as the bit length holds: 01 02 03
    // gives 030201h = 197121. Twelve bits therefore read one byte, and four bits read none and
    // give 0.
    void valueRule_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<quint64>("value");
        QTest::newRow("24 bits") << 24 << QByteArray("\x01\x02\x03") << quint64(197121);
        QTest::newRow("12 bits read one byte") << 12 << QByteArray("\xFF\x0F") << quint64(0xFF);
        QTest::newRow("4 bits read as 0") << 4 << QByteArray("\x0F") << quint64(0);
        QTest::newRow("64 bits") << 64 << QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08")
                                 << quint64(0x0807060504030201);
        QTest::newRow("56 bits") << 56 << QByteArray("\x01\x02\x03\x04\x05\x06\x07")
                                 << quint64(0x07060504030201);
    }
    void valueRule()
    {
        QFETCH(int, bits);
        QFETCH(QByteArray, bytes);
        QFETCH(quint64, value);
        MonitorPDO m;
        m.PDOMonitorData(false, table({{8, bits}}, {{}}, "x"));
        // An 8-bit entry with 55h comes first, so the value under test starts at offset 1 and a
        // wrong offset shows. The bytes are cut to the size the layout calculated for the slave.
        m.RefTxPDO(0, QByteArray(1, '\x55') + bytes.left(int(m.slave(0).txSize) - 1));
        QCOMPARE(m.GetTxPDOValve(0, 0), quint64(0x55));
        QCOMPARE(m.GetTxPDOValve(0, 1), value);
    }

    // The two flags that let the cycle go on, 10h and 30h, both have bit 10h set, and 01h and 00h
    // lack it. A character that is no hex digit is taken as 0, so "@0" stops like "00".
    void masterFlag_data()
    {
        QTest::addColumn<QByteArray>("flag");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("10h continues") << QByteArray("10") << 2 << QStringList{};
        QTest::newRow("30h continues") << QByteArray("30") << 2 << QStringList{};
        QTest::newRow("01h stops")
            << QByteArray("01") << 6 << QStringList{"MonitorData", "Flag:Master"};
        QTest::newRow("00h stops")
            << QByteArray("00") << 6 << QStringList{"MonitorData", "Flag:Master"};
        QTest::newRow("@ counts as 0")
            << QByteArray("@0") << 6 << QStringList{"MonitorData", "Flag:Master"};
    }
    void masterFlag()
    {
        QFETCH(QByteArray, flag);
        QFETCH(int, result);
        QFETCH(QStringList, lines);
        MonitorPDO m;
        m.PDOMonitorData(false, table({{16}}, {{16}}, "x"));
        QStringList out;
        QCOMPARE(deal(m, frameOf(flag), out), result);
        QCOMPARE(out, lines);
        if (result == READ_OK)
            QCOMPARE(frameOf(m), frameOf("u602FFE000020"));
    }

    void refusedTables_data()
    {
        QTest::addColumn<int>("slaves");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("count");
        QTest::newRow("25 slaves") << 25 << 1 << 8 << 25;
        QTest::newRow("33 entries") << 1 << 33 << 8 << 1;
        // One byte more than the 1036 accepted at the end of the test, so the two cases enclose
        // the limit.
        QTest::newRow("1037 bytes") << 1 << 1 << 1037 * 8 << 1;
        QTest::newRow("count beyond the table") << 2 << 1 << 8 << 3;
        QTest::newRow("negative count") << 2 << 1 << 8 << -1;
    }
    void refusedTables()
    {
        QFETCH(int, slaves);
        QFETCH(int, entries);
        QFETCH(int, bits);
        QFETCH(int, count);
        QList<QList<int>> tx;
        for (int i = 0; i < slaves; ++i)
            tx << QList<int>(QVector<int>(entries, bits).toList());
        PDOWriteData d = table(tx, {}, "x");
        // table() has already set the count from the list, so the row's value must be put in
        // afterwards.
        d.slaveCount = count;
        MonitorPDO m;
        m.PDOMonitorData(false, d);
        QVERIFY(!m.refusal().isEmpty());
        QStringList out;
        // The reply is a flag that would let a good table continue, so the error can only come
        // from the refusal.
        QCOMPARE(deal(m, frameOf("10"), out), int(READ_ERROR));
        QVERIFY(out.isEmpty());

        // The largest table that fits is taken.
        MonitorPDO fits;
        fits.PDOMonitorData(false, table(QList<QList<int>>() << QList<int>{1036 * 8}, {}, "x"));
        QVERIFY(fits.refusal().isEmpty());
    }

    void cycleAgainstTheController()
    {
        Controller c;
        // The identity in the controller has to equal the table's uid, or the cycle ends after the
        // identity check.
        c.writeMemory(Controller::Rz60, MonitorPDO::IdentityAddress, "TV-ENI-0001");
        c.setEtherCatMaster(true);
        // Slave 0 owns the first six bytes, 1234h = 4660 and 12345678h = 305419896. The byte at
        // offset 6 belongs to slave 1, ABh = 171.
        c.setPdoImage(true, 0,
                      QByteArray::fromHex("3412"
                                          "78563412"
                                          "AB"));
        c.setPdoImage(false, 0, QByteArray::fromHex("0100"));
        MonitorPDO m;
        m.PDOMonitorData(false, table({{16, 32}, {8}}, {{16}, {}}, "TV-ENI-0001"));
        QStringList reported;
        QList<QByteArray> frames;
        // Two cycles: slave 0, then slave 1 once the GUI picked it in the first.
        for (int step = 0; step < 40 && reported.count("RxPDO") < 2; ++step) {
            const QByteArray frame = frameOf(m);
            frames << frame;
            QStringList out;
            QCOMPARE(deal(m, c.respond(frame).bytes, out), int(READ_OK));
            reported += out;
            // The pick is made between the transmit and the receive data of slave 0. The expected
            // lines still show slave 0's receive value 1 afterwards, so a new pick takes effect
            // with the next cycle and does not mix two slaves.
            if (out.contains("TxPDO") && reported.count("TxPDO") == 1) {
                // Carries no table, just the slave number; the monitor keeps decoding with the
                // table loaded before.
                PDOWriteData pick;
                pick.currentSlave = 1;
                m.PDOMonitorData(true, pick);
            }
        }
        QCOMPARE(reported,
                 QStringList({"MonitorData", "TxPDO", "4660", "305419896", "MonitorData", "RxPDO",
                              "1", "MonitorData", "TxPDO", "171", "MonitorData", "RxPDO"}));
        // The identity is checked once; the second cycle reads slave 1's data at its offsets.
        QCOMPARE(frames.count(frameOf("u602FFE000020")), 1);
        // Address 12000000 plus slave 1's transmit offset 6, for one byte. Its receive side has no
        // entries, yet the read at offset 2 is still sent with length 0, and "RxPDO" is reported
        // without a value.
        QVERIFY(frames.contains(frameOf("u120000060001")));
        QVERIFY(frames.contains(frameOf("u130000020000")));
    }

    void identityAndDataFailures()
    {
        Controller c;
        c.writeMemory(Controller::Rz60, MonitorPDO::IdentityAddress, "OTHER");
        c.setEtherCatMaster(true);
        MonitorPDO m;
        m.PDOMonitorData(false, table({{16}}, {{16}}, "TV-ENI-0001"));
        QStringList out;
        int result = READ_OK;
        for (int step = 0; step < 5 && result == READ_OK; ++step)
            result = deal(m, c.respond(frameOf(m)).bytes, out);
        // A foreign identity is an orderly end with a line that names the cause, not a read error.
        QCOMPARE(result, int(COMM_OK));
        QCOMPARE(out, QStringList({"MonitorData", "Flag:UID"}));

        // Three undecodable data replies in a cycle start it again at the master flag.
        c.writeMemory(Controller::Rz60, MonitorPDO::IdentityAddress, "TV-ENI-0001");
        c.addFault(Fault(Fault::Short, "u12000000", -1));
        // Loading the table again starts a new run on the same object, now with a matching
        // identity.
        m.PDOMonitorData(false, table({{16}}, {{16}}, "TV-ENI-0001"));
        QList<QByteArray> frames;
        for (int step = 0; step < 12; ++step) {
            frames << frameOf(m);
            QCOMPARE(deal(m, c.respond(frames.last()).bytes, out), int(READ_OK));
            QVERIFY(!out.contains("TxPDO"));
        }
        // The flag request shows where a cycle begins. Two of them in twelve steps, all with
        // READ_OK, mean that failed data restarts the cycle without ending the monitor.
        QCOMPARE(frames.count(frameOf("E008C3901")), 2);

        // A lone NAK is answered by the same frame three times, the fourth ends.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(deal(m, QByteArray(1, vl408::NAK), out), int(READ_OK));
        QCOMPARE(deal(m, QByteArray(1, vl408::NAK), out), int(READ_ERROR));
        QCOMPARE(m.state(), 0);
    }

    void slaveOutOfTheTableEndsTheCycle()
    {
        MonitorPDO m;
        PDOWriteData d = table({{16}}, {{16}}, "x");
        m.PDOMonitorData(false, d);
        // The table has a single slave, so index 5 lies outside it. The pick itself reports
        // nothing; the next reply ends the cycle, even though its flag would let it continue.
        d.currentSlave = 5;
        m.PDOMonitorData(true, d);
        QStringList out;
        QCOMPARE(deal(m, frameOf("10"), out), int(READ_ERROR));
        QCOMPARE(m.state(), 0);
    }
};
TV_TEST_CLASS(TestPdoMonitor)

#include "tst_ethercat.moc"
