// Writing the configured network as an ENI file and reading ENI files back.
#include "ecatstate.h"
#include "ecattestutil.h"
#include "enireader.h"
#include "eniwriter.h"
#include "temphome.h"
#include "testregistry.h"

#include <QTest>

namespace {

// A file that cannot be opened gives an empty array, so a check that some text is present fails on
// it, while a check that text is absent would pass.
QByteArray readAllOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Drive in normal mode, modular coupler in expert mode, drive in expert mode.
void makeNetwork()
{
    // The slave list and the settings below are process-wide and the slaves are appended, so the
    // state has to be reset first. Calling makeNetwork again therefore gives three slaves, not
    // six.
    tv::ecat::resetEditingState();
    ecatSlaveList.append(ecattest::slaveFromFixture("simple_drive.xml", "SD-100", 1001));
    EtherCATInfo coupler = ecattest::slaveFromFixture("modular.xml", "MC-300", 1002);
    coupler.expertMode = 1;
    // Four assignments, of which "XX" matches no module of the fixture. It is left out on writing,
    // so three modules read back and the second DI16 moves up to index 2.
    coupler.moduleAssignments = {{"16 digital inputs", "DI16"},
                                 {"16 digital outputs", "DO16"},
                                 {"missing", "XX"},
                                 {"16 digital inputs", "DI16"}};
    coupler.slotNumber = "2";
    ecatSlaveList.append(coupler);
    EtherCATInfo drive = ecattest::slaveFromFixture("simple_drive.xml", "SD-100", 1003);
    drive.expertMode = 1;
    ecatSlaveList.append(drive);
    // The count is a setting of its own and is not derived from the list: emptyNetwork writes 5
    // with no slaves at all. It has to be kept in step with the appends by hand.
    ecatSlaveCount = 3;
    ecatConfigUid = "0123456789abcdef0123456789abcdef";
    // With three slaves, 3 is not an index into the list, and both drives then read back a
    // reference clock of 1. singleSlave sets 2 instead, and the drive at index 2 reads back 0.
    ecatReferSlave = 3;
    ecatDcMode = 1;
}

} // namespace

class TestEniWriter : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each test function and each data row, also when a check failed half way, so
    // changed slaves and settings do not reach the next test.
    void cleanup() { tv::ecat::resetEditingState(); }

    // Writes the three-slave network, checks some of the raw text, then reads the file back and
    // compares it slave by slave. The raw checks cover what the reader's record does not show,
    // such as the declaration, the root's attributes and the CDATA section around a name.
    void networkReadsBackWithMerges()
    {
        tvtest::TempHome home;
        makeNetwork();
        const QString path = home.path("net.xml");
        QVERIFY(EniWriter().writeAll(path));
        const QByteArray raw = readAllOf(path);
        QVERIFY(raw.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        QVERIFY(raw.contains(
            "<EtherCATConfig xsi:noNamespaceSchemaLocation=\"EtherCATConfig.xsd\" Version=\"1.3\" "
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><Config><Master>"));
        QVERIFY(raw.contains("<Name><![CDATA[SD-100]]></Name>"));
        QVERIFY(raw.contains("<Exclude>#x1A03</Exclude>"));
        QVERIFY(!raw.contains("#x1A04"));
        QVERIFY(raw.contains("<PotentialReferenceClock>0</PotentialReferenceClock>"));

        EtherCATInfo_RENI eni;
        QVERIFY(EniReader().read(path, eni));
        QCOMPARE(eni.count, 3);
        QCOMPARE(eni.uid, ecatConfigUid);
        QCOMPARE(eni.cycleTime, QString("1000"));
        QCOMPARE(eni.cycleOffset, QString("50"));
        // Follows ecatDcMode, which makeNetwork sets to 1; emptyNetwork leaves it as the reset
        // does and reads 2.
        QCOMPARE(eni.cmd, QString("1"));
        QCOMPARE(eni.slaves.size(), 3);

        const slave_eni_t &drive = eni.slaves.at(0);
        QCOMPARE(drive.info.name, QString("SD-100"));
        QCOMPARE(drive.info.physAddr, QString("1001"));
        QCOMPARE(drive.info.autoIncAddr, QString("0"));
        // Identity numbers are written in decimal: 4660 is 0x1234 and 65538 is 0x00010002.
        // identityNumbers covers the conversion from "#x" text.
        QCOMPARE(drive.info.vendorId, QString("2587"));
        QCOMPARE(drive.info.productCode, QString("4660"));
        QCOMPARE(drive.info.revisionNo, QString("65538"));
        QCOMPARE(drive.info.physics, QString("YY"));
        // slaveFromFixture gives mode 8 to slaves of type 1 and 10 to the others, which is why the
        // coupler below reads 10.
        QCOMPARE(drive.info.operationMode, QString("8"));
        QCOMPARE(drive.info.slaveType, QString("1"));
        QVERIFY(drive.info.slotNumber.isEmpty());
        // Normal mode: only the last PDO of each direction, comments kept.
        QCOMPARE(drive.txPdo.sm, QString("3"));
        QCOMPARE(drive.txPdo.index, QString("#x1A01"));
        QCOMPARE(drive.txPdo.name, QString("Inputs B"));
        QCOMPARE(drive.txPdo.entries.size(), 2);
        QCOMPARE(drive.txPdo.entries.at(0).comment, QString("feedback"));
        QCOMPARE(drive.txPdo.entries.at(1).index, QString("#x603F"));
        QCOMPARE(drive.rxPdo.sm, QString("2"));
        QCOMPARE(drive.rxPdo.entries.size(), 2);
        QCOMPARE(drive.rxPdo.entries.at(0).comment, QString("drive control"));
        QCOMPARE(drive.rxPdo.entries.at(1).dataType, QString("DINT"));
        QCOMPARE(drive.protocol, QString("CoE"));
        QCOMPARE(drive.referenceClock, QString("1"));
        // The two times are 1000 times the master's cycle time of 1000 and offset of 50 read
        // above.
        QCOMPARE(drive.cycleTime0, QString("1000000"));
        QCOMPARE(drive.cycleTime1, QString("0"));
        QCOMPARE(drive.shiftTime, QString("50000"));

        // Expert modular slave: Device and Module PDOs without comments.
        const slave_eni_t &coupler = eni.slaves.at(1);
        QCOMPARE(coupler.info.slaveType, QString("3"));
        QCOMPARE(coupler.info.operationMode, QString("10"));
        QCOMPARE(coupler.info.slotNumber, QString("2"));
        // The coupler's own output PDO stays apart from those of its modules: one entry here, the
        // rest under modules. It has no input PDO of its own, so the index on that side is empty.
        QCOMPARE(coupler.rxPdo.entries.size(), 1);
        QCOMPARE(coupler.rxPdo.index, QString("#x1600"));
        QVERIFY(coupler.txPdo.index.isEmpty());
        QCOMPARE(coupler.modules.size(), 3);
        QCOMPARE(coupler.modules.at(0).moduleIdent, QString("#x00001001"));
        QCOMPARE(coupler.modules.at(0).type, QString("DI16"));
        QCOMPARE(coupler.modules.at(0).name, QString("16 digital inputs"));
        QCOMPARE(coupler.modules.at(0).index, QString("#x8000"));
        QCOMPARE(coupler.modules.at(0).txPdo.name, QString("DIGITAL IN"));
        QCOMPARE(coupler.modules.at(0).txPdo.entries.size(), 1);
        QCOMPARE(coupler.modules.at(1).rxPdo.entries.at(0).index, QString("#x7010"));
        QCOMPARE(coupler.modules.at(2).type, QString("DI16"));
        QVERIFY(coupler.referenceClock.isEmpty() && coupler.cycleTime0.isEmpty());

        // Expert drive: every PDO of its own sync manager, merged on reading.
        const slave_eni_t &expert = eni.slaves.at(2);
        QCOMPARE(expert.txPdo.index, QString("#x1A01"));
        // The first drive reads two entries from the same fixture, as normal mode writes the last
        // PDO alone. Here an earlier PDO adds Statusword in front, so "feedback" moves from entry
        // 0 to entry 1, while the index is still that of the last PDO.
        QCOMPARE(expert.txPdo.entries.size(), 3);
        QCOMPARE(expert.txPdo.entries.at(0).name, QString("Statusword"));
        QCOMPARE(expert.txPdo.entries.at(1).comment, QString("feedback"));
        QCOMPARE(expert.referenceClock, QString("1"));
        QCOMPARE(expert.shiftTime, QString("50000"));
    }

    // The file holds one slave, but the count stays that of the network, 3. The slave number is an
    // index from 0, so 2 is the last one and 3 is past the end: that call fails and leaves no file
    // behind.
    void singleSlave()
    {
        tvtest::TempHome home;
        makeNetwork();
        // Has to follow makeNetwork, which sets this to 3.
        ecatReferSlave = 2;
        const QString path = home.path("one.xml");
        QVERIFY(EniWriter().writeSlave(path, 2));
        EtherCATInfo_RENI eni;
        QVERIFY(EniReader().read(path, eni));
        QCOMPARE(eni.count, 3);
        QCOMPARE(eni.slaves.size(), 1);
        QCOMPARE(eni.slaves.at(0).info.physAddr, QString("1003"));
        QCOMPARE(eni.slaves.at(0).referenceClock, QString("0"));
        QCOMPARE(eni.cycleTime, QString("1000"));
        QVERIFY(!EniWriter().writeSlave(home.path("none.xml"), 3));
        QVERIFY(!QFile::exists(home.path("none.xml")));
    }

    void emptyNetwork()
    {
        tvtest::TempHome home;
        tv::ecat::resetEditingState();
        // The reset has emptied the list, so a 5 read back can come from this setting alone and
        // not from counting slaves.
        ecatSlaveCount = 5;
        const QString path = home.path("empty.xml");
        QVERIFY(EniWriter().writeAll(path));
        const QByteArray raw = readAllOf(path);
        // The master's settings are written whatever the slaves.
        QVERIFY(raw.contains("<Cyclic><CycleTime>1000</CycleTime><CycleOffset>50</CycleOffset>"
                             "<Frame><Cmd><Cmd>2</Cmd></Cmd></Frame></Cyclic>"));
        EtherCATInfo_RENI eni;
        QVERIFY(EniReader().read(path, eni));
        QCOMPARE(eni.count, 5);
        QVERIFY(eni.slaves.isEmpty());
        QCOMPARE(eni.cycleTime, QString("1000"));
        QCOMPARE(eni.cycleOffset, QString("50"));
        QCOMPARE(eni.cmd, QString("2"));
    }

    // Each row gives a vendor number as text and the decimal it becomes in the file. Text that is
    // no number gives 0, and so does #x100000000, which is one more than the largest 32-bit value,
    // 4294967295.
    void identityNumbers_data()
    {
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<QString>("written");
        QTest::newRow("hex") << "#xFF"
                             << "255";
        QTest::newRow("decimal") << "255"
                                 << "255";
        QTest::newRow("bad hex") << "#xZZ"
                                 << "0";
        QTest::newRow("over 32 bits") << "#x100000000"
                                      << "0";
        QTest::newRow("max") << "#xFFFFFFFF"
                             << "4294967295";
    }
    void identityNumbers()
    {
        QFETCH(QString, vendor);
        tvtest::TempHome home;
        makeNetwork();
        // Changed after the fixture was read, so the text reaches the writer just as the row gives
        // it.
        ecatSlaveList[0].vendorId = vendor;
        const QString path = home.path("id.xml");
        QVERIFY(EniWriter().writeAll(path));
        EtherCATInfo_RENI eni;
        QVERIFY(EniReader().read(path, eni));
        // QTEST compares with the "written" column of the current row.
        QTEST(eni.slaves.at(0).info.vendorId, "written");
    }

    // Three slaves with unusual records share one file, so one write and one read cover them all.
    // Each must come back as a slave of its own, and none may make the write fail.
    void normalModeOddCases()
    {
        tvtest::TempHome home;
        tv::ecat::resetEditingState();
        EtherCATInfo drive = ecattest::slaveFromFixture("simple_drive.xml", "SD-100", 1);
        drive.devices[1].txPdos.last().sm = "2";                // Sm comes from the element name
        drive.devices[1].opModes[1].cycleTimeSync0 = "5000000"; // wraps in 32 bits
        ecatSlaveList.append(drive);
        // Type 4 is written as 3. Though the device has no PDOs, its input side still reads back
        // with sync manager 3 and an empty entry list.
        EtherCATInfo io = ecattest::slaveFromFixture("arrays.xml", "AIO-8", 2); // no PDOs at all
        io.slaveType = 4;
        ecatSlaveList.append(io);
        EtherCATInfo bare; // expert drive whose device has no operation mode
        bare.slaveType = 1;
        bare.expertMode = 1;
        // Two devices, because the configured one sits at index 1, as in the fixtures read for one
        // device. Without an operation mode there are no clock values to write, and its DC element
        // holds just the potential reference clock.
        bare.devices = {EsiDevice(), EsiDevice()};
        ecatSlaveList.append(bare);
        const QString path = home.path("odd.xml");
        QVERIFY(EniWriter().writeAll(path));
        EtherCATInfo_RENI eni;
        QVERIFY(EniReader().read(path, eni));
        QCOMPARE(eni.slaves.size(), 3);
        QCOMPARE(eni.slaves.at(0).txPdo.sm, QString("3"));
        // 5000000 * 1000 is 5000000000, which exceeds 32 bits; less 4294967296 it leaves
        // 705032704. The unsigned operands make the expected value wrap in the same way, which is
        // well defined in C++.
        QCOMPARE(eni.slaves.at(0).cycleTime0, QString::number(quint32(5000000u * 1000u)));
        QCOMPARE(eni.slaves.at(1).info.slaveType, QString("3"));
        QCOMPARE(eni.slaves.at(1).txPdo.sm, QString("3"));
        QVERIFY(eni.slaves.at(1).txPdo.entries.isEmpty());
        QVERIFY(eni.slaves.at(2).referenceClock.isEmpty());
        QVERIFY(readAllOf(path).contains(
            "<DC><PotentialReferenceClock>0</PotentialReferenceClock></DC>"));
    }

    // The AssignActivate word decides whether a normal-mode drive gets its sync times: #x0300 and
    // #x0330 do, #x0000 does not.
    void normalModeSyncTimes_data()
    {
        QTest::addColumn<QString>("assignActivate");
        QTest::addColumn<bool>("written");
        QTest::newRow("SYNC0 #x0300") << "#x0300" << true;
        QTest::newRow("SYNC0 and SYNC1 #x0330") << "#x0330" << true;
        QTest::newRow("free run #x0000") << "#x0000" << false;
    }
    void normalModeSyncTimes()
    {
        QFETCH(QString, assignActivate);
        QFETCH(bool, written);
        tvtest::TempHome home;
        tv::ecat::resetEditingState();
        EtherCATInfo drive = ecattest::slaveFromFixture("simple_drive.xml", "SD-100", 1);
        QCOMPARE(drive.expertMode, 0);
        // The next line changes entry 1 of both lists. If the fixture lost its device or a mode,
        // the test should fail here and not index past the end.
        QVERIFY(drive.devices.size() > 1 && drive.devices[1].opModes.size() > 1);
        drive.devices[1].opModes[1].assignActivate = assignActivate;
        ecatSlaveList.append(drive);
        const QString path = home.path("sync.xml");
        QVERIFY(EniWriter().writeAll(path));
        EtherCATInfo_RENI eni;
        QVERIFY(EniReader().read(path, eni));
        QCOMPARE(eni.slaves.size(), 1);
        // A time that was not written reads back empty, and Qt treats an empty and a null string
        // as equal, so QString() fits both.
        QCOMPARE(eni.slaves.at(0).cycleTime0, written ? QString("1000000") : QString());
        QCOMPARE(eni.slaves.at(0).shiftTime, written ? QString("50000") : QString());
    }

    // Control characters and half a surrogate pair may not occur in XML 1.0, even escaped, so one
    // of them left in would make the file unreadable. Dropping them must not touch the characters
    // around them.
    void charactersXmlForbidsAreDropped()
    {
        tvtest::TempHome home;
        makeNetwork();
        // The device type is what reads back as the slave's name. The "]]>" at its end would close
        // a CDATA section early, so it has to come through whole while \x01 and the lone 0xD800
        // disappear.
        ecatSlaveList[0].devices[1].type = QString("Axis\x01 1") + QChar(0xD800) + "]]>";
        // Entry 1 of the record is the one that reads back as entry 0.
        ecatSlaveList[0].devices[1].txPdos.last().entries[1].comment = QString("a\x1b b");
        // These four bytes are U+1F600, held by QString as the pair D83D DE00. Both halves are
        // surrogates, so a filter that looks at one unit at a time would lose the character.
        ecatConfigUid = QString::fromUtf8("\xF0\x9F\x98\x80uid"); // a pair stays
        const QString path = home.path("chars.xml");
        QVERIFY(EniWriter().writeAll(path));
        EtherCATInfo_RENI eni;
        QVERIFY(EniReader().read(path, eni));
        QCOMPARE(eni.slaves.at(0).info.name, QString("Axis 1]]>"));
        QCOMPARE(eni.slaves.at(0).txPdo.entries.at(0).comment, QString("a b"));
        QCOMPARE(eni.uid, QString::fromUtf8("\xF0\x9F\x98\x80uid"));
    }

    // The writer does not create missing folders, and a path that names a folder is refused with
    // the folder left in place.
    void failedWriteIsReported()
    {
        tvtest::TempHome home;
        makeNetwork();
        QVERIFY(!EniWriter().writeAll(home.path("no/such/folder/net.xml")));
        QVERIFY(!EniWriter().writeAll(home.root())); // a folder is no file
        QVERIFY(QFileInfo(home.root()).isDir());
    }
};
TV_TEST_CLASS(TestEniWriter)

class TestEniReader : public QObject
{
    Q_OBJECT
private:
    // EniReader takes a path, so the text goes through a file in a temporary home that lives until
    // the return. When the file cannot be written the result is false as well, but error is then
    // left unset.
    bool readDoc(const QByteArray &doc, EtherCATInfo_RENI &eni, QString *error = nullptr)
    {
        tvtest::TempHome home;
        const QString path = home.path("doc.xml");
        if (!ecattest::writeFile(path, doc))
            return false;
        EniReader reader;
        const bool ok = reader.read(path, eni);
        if (error)
            *error = reader.errorString();
        return ok;
    }

private slots:
    // The first child of the root, if there is one, has to be Config; a root without children is
    // accepted and gives no slaves. An empty error column means that the message is checked for
    // its "Error:" prefix alone.
    void rootAndConfigChecks_data()
    {
        QTest::addColumn<QByteArray>("doc");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        QTest::newRow("no child") << QByteArray("<EtherCATConfig/>") << true << "";
        QTest::newRow("comment first")
            << QByteArray("<EtherCATConfig><Comment/><Config/></EtherCATConfig>") << false
            << "XML file format error.";
        QTest::newRow("other root") << QByteArray("<EtherCATInfo><Config/></EtherCATInfo>") << false
                                    << "XML file format error.";
        QTest::newRow("empty file") << QByteArray() << false << "";
        // Index may hold text only, so the b element inside it makes the read fail, unlike the
        // unknown elements that tolerantTree places beside known ones.
        QTest::newRow("text in index")
            << QByteArray("<EtherCATConfig><Config><Slave><ProcessData><TxPdo><Index>1<b/>"
                          "</Index></TxPdo></ProcessData></Slave></Config></EtherCATConfig>")
            << false << "";
    }
    void rootAndConfigChecks()
    {
        QFETCH(QByteArray, doc);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        EtherCATInfo_RENI eni;
        QString message;
        QCOMPARE(readDoc(doc, eni, &message), ok);
        if (!ok)
            QVERIFY2(message.startsWith("Error:" + error), qPrintable(message));
        if (ok)
            QVERIFY(eni.slaves.isEmpty() && eni.count == 0);
    }

    // The count is read as a decimal int. "#x10" is not taken as 16, and 99999999999 is above the
    // int maximum of 2147483647; such text gives 0 without failing the read.
    void countText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("decimal") << "12" << 12;
        QTest::newRow("hex") << "#x10" << 0;
        QTest::newRow("letters") << "two" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("too large") << "99999999999" << 0;
    }
    void countText()
    {
        QFETCH(QString, text);
        EtherCATInfo_RENI eni;
        QVERIFY(readDoc("<EtherCATConfig><Config><Master><MailboxStates><Count>" + text.toUtf8() +
                            "</Count></MailboxStates></Master></Config></EtherCATConfig>",
                        eni));
        QTEST(eni.count, "count");
    }

    // Puts unknown, repeated and misplaced elements into one document that must still read.
    // Unknown ones are skipped with what they contain, and repeated ones either merge or replace
    // what came before.
    void tolerantTree()
    {
        const QByteArray doc =
            "<EtherCATConfig><Config><Extra><Slave/></Extra>"
            "<Slave/>"
            "<Slave><Info><Name><![CDATA[Drive A]]></Name><Vendor>x</Vendor></Info>"
            "<ProcessData><Device><TxPdo Sm=\"3\"><Index>#x1A00</Index><Entry><Index>#x6041</Index>"
            "<Comment>lost</Comment></Entry></TxPdo></Device>"
            "<TxPdo><Index>#x1A01</Index><Name>B</Name><Exclude>#x1A00</"
            "Exclude><Entry><Index>#x6064</Index>"
            "<Comment>kept</Comment><Unknown/></Entry></TxPdo>"
            "<Module><Name>M</Name><RxPdo "
            "Sm=\"2\"><Entry><Comment>lost</Comment><BitLen>8</BitLen></Entry></RxPdo>"
            "</Module></ProcessData>"
            "<DC><PotentialReferenceClock>1</PotentialReferenceClock><ReferenceClock>0</"
            "ReferenceClock></DC></Slave>"
            "<Cyclic><CycleTime>1</CycleTime><CycleOffset>2</CycleOffset><CycleTime>3</CycleTime>"
            "<Frame><Cmd><State>x</State><Cmd>1</Cmd></Cmd><Cmd><Cmd>2</Cmd></Cmd></Frame></Cyclic>"
            "</Config><Config><Slave/></Config></EtherCATConfig>";
        EtherCATInfo_RENI eni;
        QVERIFY(readDoc(doc, eni));
        // Four Slave elements, two records: the one inside Extra and the one in the second Config
        // are not taken. The empty Slave does count, which puts "Drive A" at index 1.
        QCOMPARE(eni.slaves.size(), 2);
        QVERIFY(eni.slaves.at(0).info.name.isEmpty());
        const slave_eni_t &s = eni.slaves.at(1);
        QCOMPARE(s.info.name, QString("Drive A"));
        QCOMPARE(s.txPdo.sm, QString("3")); // kept from the first PDO, the second has none
        QCOMPARE(s.txPdo.index, QString("#x1A01"));
        // One entry from the PDO under Device and one from the PDO directly under ProcessData.
        // Comments are kept for the latter place alone; under Device and under Module they are
        // dropped.
        QCOMPARE(s.txPdo.entries.size(), 2);
        QVERIFY(s.txPdo.entries.at(0).comment.isEmpty());
        QCOMPARE(s.txPdo.entries.at(1).comment, QString("kept"));
        QCOMPARE(s.modules.size(), 1);
        QVERIFY(s.modules.at(0).rxPdo.entries.at(0).comment.isEmpty());
        QCOMPARE(s.modules.at(0).rxPdo.entries.at(0).bitLen, QString("8"));
        // Taken from ReferenceClock; the potential one beside it, which says 1, is not stored
        // here.
        QCOMPARE(s.referenceClock, QString("0"));
        // The second CycleTime replaces the first, and in the same way the Cmd of the last command
        // wins below.
        QCOMPARE(eni.cycleTime, QString("3"));
        QCOMPARE(eni.cycleOffset, QString("2"));
        QCOMPARE(eni.cmd, QString("2"));
    }

    // The element inside PhysAddr stops the read in the second slave. What was read up to there
    // stays in the record, including slave B with its name, so a caller has to go by the result
    // and not by whether slaves are present.
    void partialContentStays()
    {
        const QByteArray doc =
            "<EtherCATConfig><Config><Master><MailboxStates><Count>2</Count></MailboxStates>"
            "</Master><Slave><Info><Name>A</Name></Info></Slave>"
            "<Slave><Info><Name>B</Name><PhysAddr>7<x/></PhysAddr></Info></Slave>";
        EtherCATInfo_RENI eni;
        QVERIFY(!readDoc(doc, eni));
        QCOMPARE(eni.count, 2);
        QCOMPARE(eni.slaves.size(), 2);
        QCOMPARE(eni.slaves.at(1).info.name, QString("B"));
    }

    void missingFile()
    {
        tvtest::TempHome home;
        EtherCATInfo_RENI eni;
        // A marker to show that a file that cannot be opened leaves the caller's record as it was.
        eni.uid = "kept";
        QVERIFY(!EniReader().read(home.path("absent.xml"), eni));
        QCOMPARE(eni.uid, QString("kept"));
    }
};
TV_TEST_CLASS(TestEniReader)

#include "tst_eni.moc"
